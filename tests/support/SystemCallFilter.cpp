/*
 * Builds a small filter program that the kernel runs at each system call, and installs it in the
 * calling process. It checks the architecture first, since call numbers differ between them, then
 * looks for fsync, then for openat with the unnamed-file bit. A filter cannot be taken off again,
 * so the call belongs in a forked child, for instance in the `prepare` step of StartShell.
 */
#include "SystemCallFilter.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace LangFixtures {

namespace {

#if defined(__x86_64__)
constexpr unsigned NativeArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned NativeArch = AUDIT_ARCH_AARCH64;
#else
// Stands for an architecture without a filter here; RefuseUnnamedFiles then returns false.
constexpr unsigned NativeArch = 0;
#endif

// Loads the 32-bit word at `offset` of seccomp_data into the accumulator, which the jumps after it
// test.
constexpr sock_filter Load(std::size_t offset)
{
    return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<unsigned>(offset));
}

constexpr sock_filter Return(unsigned action)
{
    return BPF_STMT(BPF_RET | BPF_K, action);
}

} // namespace

bool RefuseUnnamedFiles(bool killAtSync)
{
    if (NativeArch == 0)
        return false;
    // O_TMPFILE includes O_DIRECTORY; only its own bit tells the two apart.
    constexpr unsigned UnnamedFileFlag = O_TMPFILE & ~O_DIRECTORY;
    // The flags are the third argument of openat; its low half on the
    // little-endian systems above.
    sock_filter program[] = {
        Load(offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, NativeArch, 1, 0),
        Return(SECCOMP_RET_ALLOW),
        Load(offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 0, 1),
        Return(killAtSync ? SECCOMP_RET_KILL_PROCESS : SECCOMP_RET_ALLOW),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        Load(offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, UnnamedFileFlag, 0, 1),
        Return(SECCOMP_RET_ERRNO | EOPNOTSUPP),
        Return(SECCOMP_RET_ALLOW),
    };
    // The last two numbers of a jump say how many instructions to skip when the test holds and
    // when it does not. A call other than openat skips 3 and lands on the final allow.
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    // Without privileges the kernel takes a filter only after no_new_privs is set, so the order
    // matters.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

} // namespace LangFixtures
