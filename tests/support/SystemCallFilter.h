// Lets a child process meet what a test cannot arrange with files alone, by
// a seccomp filter that the kernel applies to it and to what it runs.
#pragma once

namespace LangFixtures {

// Makes every later open with O_TMPFILE fail with EOPNOTSUPP, as on a file
// system that cannot make unnamed files (NFS, CIFS, FUSE, vfat). With
// `killAtSync`, the first fsync kills the process, as a kill would once a
// file's content is written but before it takes its name. False where the
// system takes no such filter.
bool RefuseUnnamedFiles(bool killAtSync);

} // namespace LangFixtures
