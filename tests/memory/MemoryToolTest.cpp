// lgbtool's memory commands as scripts run them, and the memory shared by
// real processes: two writing at once, one killed in the middle of an import.
#include "LangFileBuilder.h"
#include "MemoryFixtures.h"
#include "ProgramRun.h"
#include "TemporaryFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace MemoryFixtures;
using namespace LangFixtures;

namespace {

// Runs the lgbtool binary as a process of its own and checks its exit status, output and messages
// word for word. Each test has its own temporary folder, which "%D" in the arguments refers to,
// and files there carry the state from one run to the next, above all memory.sqlite. The order of
// the runs in a test therefore matters: what a lookup, a count or a pretranslation finds is what
// the earlier runs added. RunTool returns a finished run; where processes must overlap or be
// killed, the tests start them with StartShell and collect them with WaitFor.
ProgramRun RunTool(const std::string& arguments, const std::string& folder,
                   const std::string& environment = {})
{
    return RunProgram(LGBTOOL_PATH, arguments, folder, environment);
}

// Version 1 of a program in English and German (code page 1252), and the
// English original of version 2, with one text changed and one new.
void WriteVersions(const TemporaryFolder& folder)
{
    LangFileBuilder("English")
        .section(".ResStrings")
        .line("SOpen=&Open file")
        .line("SSave=Save all files")
        .line("SQuit=Quit")
        .writeTo(folder.file("en1.lgb"));
    // The byte F6 is "ö" in code page 1252, so commands that read this file are given --codepage
    // 1252.
    LangFileBuilder("Deutsch")
        .section(".ResStrings")
        .line("SOpen=Datei \xF6&"
              "ffnen")
        .line("SSave=Alle Dateien speichern")
        .line("SQuit=Quit") // as the source: not translated
        .writeTo(folder.file("de1.lgb"));
    // SSave gains only a full stop, so the text of version 1 is similar to it but not identical.
    // SHelp has no counterpart in version 1.
    LangFileBuilder("English")
        .section(".ResStrings")
        .line("SOpen=&Open file")
        .line("SSave=Save all files.")
        .line("SQuit=Quit")
        .line("SHelp=Help")
        .writeTo(folder.file("en2.lgb"));
    // The section is empty, so every text that pretranslate puts into the result must come from
    // the memory.
    LangFileBuilder("Deutsch").section(".ResStrings").writeTo(folder.file("de2.lgb"));
}

TEST(MemoryToolTest, AddLookUpAndPretranslate)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    WriteVersions(folder);
    const std::string memory = " --memory %D/memory.sqlite --codepage 1252";
    ProgramRun run = RunTool("memory add %D/en1.lgb %D/de1.lgb" + memory, dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // The files have three items, but SQuit reads "Quit" in both languages and is not counted as a
    // unit.
    EXPECT_EQ(run.err, "units: 2, new: 2\n");

    // Neither the case nor the "&" of the stored "&Open file" lowers the similarity: the answer is
    // still 100. The translation comes out in UTF-8, though the file it came from was in code page
    // 1252.
    run = RunTool("memory lookup 'open FILE' --source-lang en --target-lang de --memory "
                  "%D/memory.sqlite",
                  dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "100\t&Open file\tDatei ö&ffnen\tde1.lgb|.ResStrings|SOpen\n");

    // One answer per line read, each ended by an empty line.
    folder.write("queries", "Save all files!\nNothing like it\nOpen file\n");
    run = RunTool("memory lookup --source-lang en --target-lang de --min 80 --memory "
                  "%D/memory.sqlite < %D/queries",
                  dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // "Save all files!" has one character more than the stored 14, and 14 of 15 fits the 93. The
    // second query has no match and leaves only its empty line, hence two empty lines in a row
    // before the answer to the third.
    EXPECT_EQ(run.out, "93\tSave all files\tAlle Dateien speichern\tde1.lgb|.ResStrings|SSave\n"
                       "\n"
                       "\n"
                       "100\t&Open file\tDatei ö&ffnen\tde1.lgb|.ResStrings|SOpen\n"
                       "\n");

    run = RunTool("memory stats --memory %D/memory.sqlite", dir);
    EXPECT_EQ(run.out, "en\tde\t2\n");
    // The word is found in the translation and whatever its case. "Datei ö&ffnen" does not contain
    // it and stays out.
    run = RunTool("memory search dateien --memory %D/memory.sqlite", dir);
    EXPECT_EQ(run.out,
              "en\tde\tSave all files\tAlle Dateien speichern\tde1.lgb|.ResStrings|SSave\n");

    // Identical sources only by default; with --min the similar one, too.
    // A translation that code page 1252 cannot hold is not taken.
    folder.write("ru.tmx",
                 "<tmx version=\"1.4\"><header srclang=\"en\"/><body><tu>"
                 "<tuv xml:lang=\"en\"><seg>Help</seg></tuv>"
                 "<tuv xml:lang=\"de\"><seg>\u0421\u043f\u0440\u0430\u0432\u043a\u0430</seg></tuv>"
                 "</tu></body></tmx>");
    // This has to run before pretranslate: it gives the new text "Help" an identical source whose
    // translation is Cyrillic, the one case that the code page must turn away.
    ASSERT_EQ(RunTool("memory import %D/ru.tmx --memory %D/memory.sqlite", dir).exitStatus, 0);
    run = RunTool("pretranslate %D/en2.lgb %D/de2.lgb -o %D/out.lgb --report %D/report" + memory,
                  dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Only SOpen is filled. SSave is just similar, SQuit is not in the memory, and SHelp has a
    // 100% match that is refused and counted apart.
    EXPECT_EQ(run.err, "filled: 1 (100%: 1, below 100%: 0), not held by the code page: 1\n");
    run = RunTool("dump %D/en2.lgb %D/out.lgb", dir);
    // The dump shows the byte F6 again, since the translation was written in the file's code page,
    // not in the UTF-8 of the memory. Items that were not filled keep an empty column.
    EXPECT_EQ(run.out, ".ResStrings\tSOpen\t&Open file\tDatei \xF6&ffnen\tSOpen\n"
                       "\tSSave\tSave all files.\t\tSSave\n"
                       "\tSQuit\tQuit\t\tSQuit\n"
                       "\tSHelp\tHelp\t\tSHelp\n");
    // Starts from the untouched de2.lgb again and not from the earlier result, so SOpen is counted
    // as filled a second time.
    run = RunTool("pretranslate %D/en2.lgb %D/de2.lgb -o %D/out.lgb --min 90 --report %D/report" +
                      memory,
                  dir);
    EXPECT_EQ(run.err, "filled: 2 (100%: 1, below 100%: 1), not held by the code page: 1\n");
    // The report is replaced and not appended to: two rows, numbered from 1. The source shown is
    // the one in the memory, without the full stop that en2.lgb has.
    EXPECT_EQ(RunProgram("cat", "%D/report", dir).out,
              "1\t.ResStrings\tSOpen\t100\t&Open file\tDatei ö&ffnen\tde1.lgb|.ResStrings|SOpen\n"
              "2\t.ResStrings\tSSave\t93\tSave all files\tAlle Dateien speichern\t"
              "de1.lgb|.ResStrings|SSave\n");
}

TEST(MemoryToolTest, LanguagesFromHeadersOrOptions)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    // The original names no language in its header, so the first run below can't know the source
    // language and has to ask for the option.
    LangFileBuilder("").section(".ResStrings").line("SA=Alpha").writeTo(folder.file("orig.lgb"));
    LangFileBuilder("pt_br")
        .section(".ResStrings")
        .line("SA=Alfa")
        .writeTo(folder.file("dest.lgb"));
    ProgramRun run = RunTool("memory add %D/orig.lgb %D/dest.lgb --memory %D/m.sqlite", dir);
    EXPECT_EQ(run.exitStatus, 64);
    EXPECT_NE(run.err.find("give --source-lang"), std::string::npos) << run.err;
    // The same files go in once the option fills the gap; the target language still comes from the
    // header.
    run =
        RunTool("memory add %D/orig.lgb %D/dest.lgb --memory %D/m.sqlite --source-lang EN_gb", dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Both spellings are brought to one form, "EN_gb" to en-GB and "pt_br" to pt-BR, so that
    // differently written codes count as one pair.
    EXPECT_EQ(RunTool("memory stats --memory %D/m.sqlite", dir).out, "en-GB\tpt-BR\t1\n");
    EXPECT_EQ(RunTool("memory lookup Alpha --source-lang xx1 --target-lang de", dir).exitStatus,
              64);
}

TEST(MemoryToolTest, DefaultMemoryInTheProgramsDataFolder)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    WriteVersions(folder);
    // Sends the default location into the temporary folder; without it the runs would use the
    // memory of whoever runs the tests.
    const std::string environment = "XDG_DATA_HOME=" + dir + "/data";
    const ProgramRun run =
        RunTool("memory add %D/en1.lgb %D/de1.lgb --codepage 1252", dir, environment);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Where the window keeps its recovery journals, in "recovery" beside it.
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/lgbtranslate/lgbtranslate/memory.sqlite"));
    // The environment must be given again, as each run is a new process that works out the default
    // location for itself.
    EXPECT_EQ(RunTool("memory stats", dir, environment).out, "en\tde\t2\n");
}

// Builds units numbered from first to first + count - 1. The number makes each source different,
// so callers that pass adjoining ranges, such as (0, 40) and (40, 40), get files without a common
// unit. KilledImportLeavesTheMemoryAsItWas cuts the text at "</body>", so that tag has to stay
// after the last unit.
std::string NumberedTmx(int first, int count)
{
    std::string tmx =
        "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n";
    for (int i = first; i < first + count; ++i) {
        const std::string n = std::to_string(i);
        tmx += "<tu><tuv xml:lang=\"en\"><seg>Message number " + n +
               " was moved to the folder</seg></tuv><tuv xml:lang=\"de\"><seg>Nachricht Nummer " +
               n + " wurde in den Ordner verschoben</seg></tuv></tu>\n";
    }
    return tmx + "</body></tmx>\n";
}

TEST(MemoryToolTest, TwoProcessesAddingAtOnceLoseNothing)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    constexpr int Files = 12;
    constexpr int Units = 40;
    // Part i holds the numbers from i * 40 to i * 40 + 39, up to 959 in part 23, so every unit of
    // every file is new to the memory.
    for (int i = 0; i < 2 * Files; ++i)
        folder.write("part" + std::to_string(i) + ".tmx", NumberedTmx(i * Units, Units));
    // Each writer imports its files one transaction after another.
    const auto writer = [&](int from) {
        // seq steps by 2, so one writer takes parts 0 to 22 and the other 1 to 23. Both append
        // their messages to one file, and a failed import ends the loop with status 1, which the
        // checks below see.
        return "for i in $(seq " + std::to_string(from) + " 2 " + std::to_string(2 * Files - 1) +
               "); do " LGBTOOL_PATH " memory import " + dir + "/part$i.tmx --memory " + dir +
               "/memory.sqlite 2>>" + dir + "/errors || exit 1; done";
    };
    // Both are started before either is waited for; otherwise they would run one after the other
    // and never compete for the file.
    const pid_t even = StartShell(writer(0));
    const pid_t odd = StartShell(writer(1));
    const int evenStatus = WaitFor(even);
    const int oddStatus = WaitFor(odd);
    EXPECT_TRUE(WIFEXITED(evenStatus) && WEXITSTATUS(evenStatus) == 0);
    EXPECT_TRUE(WIFEXITED(oddStatus) && WEXITSTATUS(oddStatus) == 0);
    // All 24 summaries read the same, so the order in which the writers took turns doesn't matter.
    // Any other message, such as one about a locked file, would make the comparison fail.
    std::string summaries;
    for (int i = 0; i < 2 * Files; ++i)
        summaries += "units: " + std::to_string(Units) + ", new: " + std::to_string(Units) + "\n";
    EXPECT_EQ(RunProgram("cat", "%D/errors", dir).out, summaries);
    EXPECT_EQ(RunTool("memory stats --memory %D/memory.sqlite", dir).out,
              "en\tde\t" + std::to_string(2 * Files * Units) + "\n");
}

TEST(MemoryToolTest, KilledImportLeavesTheMemoryAsItWas)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    // Units 0 to 2 are complete in the memory before the import that gets killed; they are what
    // must be left.
    folder.write("small.tmx", NumberedTmx(0, 3));
    ASSERT_EQ(RunTool("memory import %D/small.tmx --memory %D/memory.sqlite", dir).exitStatus, 0);

    // The import reads a pipe that is never closed, so it is surely inside
    // its transaction, with all the units written so far, when killed.
    const std::string pipe = folder.file("big.tmx");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // With exec the shell becomes lgbtool, so the id is that of the import itself. Without it the
    // signal could hit just the shell and leave the import running.
    const pid_t child = StartShell("exec " LGBTOOL_PATH " memory import " + pipe + " --memory " +
                                   dir + "/memory.sqlite");
    // Opening a pipe for writing waits until someone opens it for reading, so the child must be
    // started first.
    std::ofstream tmx(pipe);
    const std::string units = NumberedTmx(3, 20000);
    // Leaves out the closing tags, and the stream stays open, so the reader meets neither the end
    // of the document nor the end of the file. The text is far larger than a pipe holds, so the
    // write returns only when most of it has been read.
    tmx << units.substr(0, units.rfind("</body>")) << std::flush;
    // What the pipe still holds is read well within this.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    // With WNOHANG, 0 means that the child is still running. If it had ended, this call would have
    // collected it and the id could no longer be used for kill.
    ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the import ended";
    ::kill(child, SIGKILL);
    status = WaitFor(child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ProgramRun run = RunTool("memory stats --memory %D/memory.sqlite", dir);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "en\tde\t3\n");
    // Number 2 is the last unit of the small file. Its origin has the file name alone, as the
    // section and item are empty.
    run = RunTool("memory lookup 'Message number 2 was moved to the folder' --source-lang en "
                  "--target-lang de --min 100 --memory %D/memory.sqlite",
                  dir);
    EXPECT_EQ(run.out, "100\tMessage number 2 was moved to the folder\t"
                       "Nachricht Nummer 2 wurde in den Ordner verschoben\tsmall.tmx||\n");
}

TEST(MemoryToolTest, DamagedMemoryReportedAndSetAside)
{
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    // 3000 units make the file much larger than the 8192 bytes it is cut to, so most of its
    // content is lost.
    folder.write("units.tmx", NumberedTmx(0, 3000));
    ASSERT_EQ(RunTool("memory import %D/units.tmx --memory %D/memory.sqlite", dir).exitStatus, 0);
    std::filesystem::resize_file(folder.file("memory.sqlite"), 8192);

    // Done, with a message: a new memory took its place.
    ProgramRun run = RunTool("memory lookup 'Message number 7' --source-lang en --target-lang de "
                             "--memory %D/memory.sqlite",
                             dir);
    // A status other than 0 tells a script that the memory was replaced, though the lookup itself
    // ran to its end.
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_NE(run.err.find(folder.file("memory.sqlite") + " could not be used"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("renamed to " + folder.file("memory.sqlite.damaged-")),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    // A second run finds a memory that works and is empty, so the replacement was left in a usable
    // state.
    run = RunTool("memory stats --memory %D/memory.sqlite", dir);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Exactly one file was set aside: the run after the first did not take the new memory for a
    // damaged one.
    const std::vector<std::string> names = FolderEntries(folder.path());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) {
                                return name.starts_with("memory.sqlite.damaged-");
                            }),
              1);
}

} // namespace
