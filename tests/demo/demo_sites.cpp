// The simulated auction site and marketplace of the tests, served on
// 127.0.0.1 for a demonstration of the program without the real sites:
//   torineo_demo_sites <working-folder>
// points the working folder at them (its defFolder/sites.ini), prints
// "ready" and serves until it is interrupted or terminated. It also leaves
// a listing report "出品レポート.txt" in the working folder for the inventory
// tool: listings whose auctions are live, ended and gone.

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

    torineo::test::SampleRunSites sites;
    // An auction that has ended since it was listed: the inventory tool deletes its listing.
    sites.auction.addItem({.auctionId = "e1", .sellerId = "yamada", .title = "ノートパソコン 終了", .ended = true});
    const std::filesystem::path settings = std::filesystem::path(argv[1]) / "defFolder";
    std::filesystem::create_directories(settings);
    torineo::test::writeFileBytes(settings / "sites.ini", sites.sitesIni());
    torineo::test::writeFileBytes(std::filesystem::path(argv[1]) / std::filesystem::u8path("出品レポート.txt"),
                                  "出品者SKU\tASIN\t価格\t数量\r\n"
                                  "ANY_y1\tB0DEMO0001\t1000\t0\r\n"
                                  "ANY_y4\tB0DEMO0004\t500\t1\r\n"
                                  "ANY_e1\tB0DEMO0005\t1000\t1\r\n"
                                  "ANY_y9\tB0DEMO0009\t800\t0\r\n");
    std::cout << "ready" << std::endl;

    int received = 0;
    sigwait(&stops, &received);
    return 0;
}
