#pragma once
// The request fields of a head: host text, accepted types, user agent, the credentials
// a URL carried, the authorization state and an optional byte range.

#include "net/http/basic_authentication.h"
#include "net/http/entity_header_info.h"

#include <optional>
#include <string>

namespace melvanto {

class TNetRequestHeaderInfo : public TNetEntityHeaderInfo {
public:
    TNetRequestHeaderInfo();

    // The entity lines first, then "Host", "Accept", "User-Agent", "Authorization" (for
    // the protection space that challenged) and "Range", each only when it has a value.
    void WriteHeaderLines() override;
    void ResetHeaderFields() override;

    const std::string& Host() const { return m_host; }
    void SetHost(std::string value) { m_host = std::move(value); }
    const std::string& Accept() const { return m_accept; }
    const std::string& UserAgent() const { return m_userAgent; }
    const std::string& Username() const { return m_username; }
    void SetUsername(std::string value) { m_username = std::move(value); }
    const std::string& Password() const { return m_password; }
    void SetPassword(std::string value) { m_password = std::move(value); }

    // The "Range" value every request carries until it is set empty again, e.g.
    // "bytes=0-65535"; empty (no "Range" line) unless set.
    const std::string& Range() const { return m_range; }
    void SetRange(std::string value) { m_range = std::move(value); }

    const std::optional<TNetBasicAuthentication>& Authentication() const {
        return m_authentication;
    }
    // The state of a challenge from one protection space (scheme, host and port, as
    // "http://host:port"): "Authorization" goes only to requests for that space.
    void SetAuthentication(TNetBasicAuthentication authentication, std::string space) {
        m_authentication = std::move(authentication);
        m_authenticationSpace = std::move(space);
    }
    const std::string& AuthenticationSpace() const { return m_authenticationSpace; }
    // The protection space of the request to be written.
    void SetTargetSpace(std::string space) { m_targetSpace = std::move(space); }

private:
    std::string m_host;
    std::string m_accept;
    std::string m_userAgent;
    std::string m_username;
    std::string m_password;
    std::optional<TNetBasicAuthentication> m_authentication;
    std::string m_authenticationSpace;
    std::string m_targetSpace;
    std::string m_range;
};

} // namespace melvanto
