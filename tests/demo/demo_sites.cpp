// The simulated auction site and marketplace of the tests, served on
// 127.0.0.1 for a demonstration of the program without the real sites:
//   torineo_demo_sites <working-folder>
// points the working folder at them (its defFolder/sites.ini), prints
// "ready" and serves until it is interrupted or terminated.

#include <signal.h>

#include <filesystem>
#include <iostream>

#include "sites/sample_run.h"
#include "support/work_dir.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: torineo_demo_sites <working-folder>\n";
        return 2;
    }
    // Blocked before the servers start their threads, so that only sigwait sees them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    const torineo::test::SampleRunSites sites;
    const std::filesystem::path settings = std::filesystem::path(argv[1]) / "defFolder";
    std::filesystem::create_directories(settings);
    torineo::test::writeFileBytes(settings / "sites.ini", sites.sitesIni());
    std::cout << "ready" << std::endl;

    int received = 0;
    sigwait(&stops, &received);
    return 0;
}
