#pragma once
// The command line of melvanto-cli:
//
//     melvanto-cli search WORD            [--json | --header] [--service HOST:PORT]
//     melvanto-cli chart NAME|NUMBER      ...
//     melvanto-cli link ID [--rate 128|192|320] [--type mp3|flac] [--check] ...
//     melvanto-cli get ID [--rate ...] [--type ...] [-o FILE] [--any-quality] ...
//
// Options may stand before, between or after the command's words.

#include <string>
#include <vector>

namespace melvanto {

struct CliOptions {
    enum class Command { Search, Chart, Link, Get, Help };
    Command command = Command::Help;
    // The command's one word: the keyword, the chart number (already looked up) or the id.
    std::string subject;
    // As the detail window asks first: 320 and flac.
    std::string rate = "320";
    std::string type = "flac";
    bool check = false;
    // get: -o FILE (empty: "artist - title.format"), and --any-quality.
    std::string output;
    bool anyQuality = false;
    bool json = false;
    bool header = false;
    // --service; empty for the program's own hosts.
    std::string service;
    // Bad usage: one line saying what is wrong; empty otherwise.
    std::string error;
};

CliOptions ReadCliOptions(const std::vector<std::string>& arguments);

// The help, every command with an example; defaultService: the hosts without --service.
std::string CliHelpText(const std::string& defaultService);

} // namespace melvanto
