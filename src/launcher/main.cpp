// melvanto-launcher [ARGUMENT...]: what the menu entry runs. A desktop has no music service
// of its own, so this starts the installed stand-in on a free loopback port and then
// becomes Melvanto, pointed at it with --service (the arguments follow). The service is
// Melvanto's child from then on and ends with it, however Melvanto ends.

#include "service_child.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kServiceStartMs = 20000;

// The folder of this program's file; the program and the service are installed beside it.
std::string ownFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) throw std::runtime_error("cannot find its own file");
    const std::string file(path, static_cast<std::size_t>(length));
    return file.substr(0, file.rfind('/'));
}

} // namespace

int main(int argc, char** argv) {
    using namespace melvanto::launcher;
    try {
        const std::string folder = ownFolder();
        const ServiceChild service = StartServiceChild(folder + "/" SERVICE_NAME, kServiceStartMs);
        const std::string program = folder + "/" PROGRAM_NAME;
        const std::string address = "127.0.0.1:" + std::to_string(service.port);
        std::vector<char*> arguments{const_cast<char*>(program.c_str()),
                                     const_cast<char*>("--service"),
                                     const_cast<char*>(address.c_str())};
        arguments.insert(arguments.end(), argv + 1, argv + argc);
        arguments.push_back(nullptr);
        execv(program.c_str(), arguments.data());
        const int error = errno;
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    } catch (const std::runtime_error& failure) {
        // The service, if it started, ends with this process.
        std::fprintf(stderr, "melvanto-launcher: %s\n", failure.what());
        return 1;
    }
}
