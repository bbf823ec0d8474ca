/*
 * Runs small real programs to pin how child processes are started, read, waited for and ended.
 * runCommand is the one-call form: it returns standard output and the exit code once the command
 * ends or its time limit passes. ChildProcess keeps the process under the caller's control, merges
 * standard error into the output, and offers waits for a line, for exit and for the end of output.
 * Its destructor also ends what the child started.
 */
#include "core/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace torineo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(RunCommand, ArgumentsReachTheProgramLiterallyWithoutAShell) {
    // printf repeats its format for each remaining argument, so the bar marks where each one ends.
    // The closing "||" shows that the empty argument arrived too.
    const CommandOutput result = runCommand("printf", {"%s|", "a b", "$(echo x)", ";rm -rf y", "日本語", ""});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "a b|$(echo x)|;rm -rf y|日本語||");
}

TEST(RunCommand, GivesStandardOutputAndTheExitCode) {
    const CommandOutput result = runCommand("/bin/sh", {"-c", "echo out; echo err >&2; echo more; exit 3"});
    EXPECT_EQ(result.exitCode, 3);
    // Standard error is left out here, unlike with ChildProcess in the next test.
    EXPECT_EQ(result.output, "out\nmore\n");
}

TEST(ChildProcess, ReadsStandardOutputAndErrorInterleaved) {
    ChildProcess child("/bin/sh", {"-c", "echo out; echo err >&2; echo more"});
    EXPECT_TRUE(child.waitForOutputEnd(seconds(10)));
    EXPECT_EQ(child.output(), "out\nerr\nmore\n");
}

TEST(RunCommand, MissingProgramCannotStart) {
    // A program that cannot be started throws, whether given by path or looked up by name, so it
    // cannot be mistaken for a program that ran and returned an error code.
    EXPECT_THROW(runCommand("/nonexistent/program", {}), ProcessStartError);
    EXPECT_THROW(runCommand("torineo-no-such-program", {}), ProcessStartError);
}

TEST(RunCommand, CommandThatOutlivesItsLimitIsEnded) {
    // The sleep far exceeds the 300 ms limit. Output written before the end is kept, and -1 marks
    // that the command did not exit by itself.
    const CommandOutput result = runCommand("/bin/sh", {"-c", "echo started; sleep 30"}, milliseconds(300));
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(result.output, "started\n");
}

TEST(ChildProcess, EnvironmentChangesReachTheChildOnly) {
    ::setenv("TORINEO_REPLACED", "old", 1);
    ChildProcess child("/usr/bin/env", {}, {{"TORINEO_REPLACED", "new"}, {"TORINEO_ADDED", "日本"}});
    ASSERT_TRUE(child.waitForExit(seconds(10)));
    // The exit of the process does not mean its output has been read completely, so the end of
    // output is awaited separately.
    child.waitForOutputEnd(seconds(10));
    const std::string output = child.output();
    // The line breaks on both sides make this match a whole line, not part of another variable.
    EXPECT_NE(output.find("\nTORINEO_REPLACED=new\n"), std::string::npos);
    EXPECT_EQ(output.find("TORINEO_REPLACED=old"), std::string::npos);
    EXPECT_NE(output.find("\nTORINEO_ADDED=日本\n"), std::string::npos);
    EXPECT_STREQ(std::getenv("TORINEO_REPLACED"), "old");
    EXPECT_EQ(child.exitCode(), 0);
    ::unsetenv("TORINEO_REPLACED");
}

TEST(ChildProcess, WaitsForALineWhileRunningAndEndsWithWhatItStarted) {
    // Kept outside the block so that the process can still be checked after child is destroyed.
    long grandchild = 0;
    {
        // The shell starts a background sleep and prints its process id through $!, giving the
        // test a grandchild to watch.
        ChildProcess child("/bin/sh", {"-c", "sleep 60 & echo \"helper $!\"; echo ready; sleep 60"});
        const auto helper =
            child.waitForLine([](const std::string& line) { return line.starts_with("helper "); }, seconds(10));
        ASSERT_TRUE(helper);
        // Skips the 7 characters of "helper " to reach the id.
        grandchild = std::stol(helper->substr(7));
        EXPECT_EQ(child.waitForLine([](const std::string& line) { return line == "ready"; }, seconds(10)), "ready");
        EXPECT_TRUE(child.running());
        EXPECT_TRUE(processRunning(grandchild));
        // A wait that times out returns nothing while the child is still running.
        EXPECT_FALSE(child.waitForLine([](const std::string& line) { return line == "never"; }, milliseconds(200)));
    }
    // The kill is delivered at once but the process takes a moment to die.
    for (int i = 0; i < 100 && processRunning(grandchild); ++i) std::this_thread::sleep_for(milliseconds(50));
    EXPECT_FALSE(processRunning(grandchild));
}

TEST(ChildProcess, LineWaitEndsWhenTheOutputEnds) {
    ChildProcess child("/bin/sh", {"-c", "printf 'first\\nlast-without-end'"});
    // The final piece counts as a line although no line break ends it.
    EXPECT_EQ(child.waitForLine([](const std::string& line) { return line.starts_with("last"); }, seconds(10)),
              "last-without-end");
    // Lines already passed over are not offered again: this predicate accepts anything, yet
    // nothing is left, and the wait ends because the output has ended.
    EXPECT_FALSE(child.waitForLine([](const std::string&) { return true; }, seconds(10)));
}

TEST(ProcessRunning, EndedProcessIsNotRunning) {
    long id = 0;
    {
        ChildProcess child("/bin/sh", {"-c", "sleep 60"});
        id = child.id();
        EXPECT_TRUE(processRunning(id));
        endProcess(id);
        EXPECT_TRUE(child.waitForExit(seconds(10)));
        EXPECT_FALSE(processRunning(id));  // ended but not reaped yet
        // A process ended by a signal has no exit code of its own and reports -1.
        EXPECT_EQ(child.exitCode(), -1);
    }
    EXPECT_FALSE(processRunning(id));
}

}  // namespace
}  // namespace torineo
