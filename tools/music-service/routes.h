#pragma once
// What the service answers to each request: the JSON endpoints (endpoints.h) and the
// files (file_routes.h) for GET and HEAD, 405 with "Allow" for other methods, 404 for
// other paths; byte ranges of files; the faults of --faults (faults.h) and --cut-files.
//
// The JSON replies and lyric files are the same for the same host and target, so each is
// made once and its bytes shared by every later reply.

#include "faults.h"
#include "http_message.h"
#include "service_data.h"

#include <map>
#include <mutex>
#include <string>

namespace melvanto::music_service {

// Called from several threads at once.
class Routes {
public:
    // faults: null without --faults. cutFiles (--cut-files): every whole song file is
    // cut off after half its bytes, the connection closed; ranges of it go whole.
    Routes(const ServiceData& data, FaultPlan* faults, bool cutFiles = false);
    Reply operator()(const Request& request);

private:
    Reply find(const Request& request);
    // The reply before ranges and faults; those that are the same every time made once.
    Reply made(const Request& request);

    const ServiceData& m_data;
    FaultPlan* m_faults;
    bool m_cutFiles;
    std::mutex m_madeLock;
    std::map<std::string, Reply> m_made; // by host and target
    size_t m_madeBytes = 0;
};

} // namespace melvanto::music_service
