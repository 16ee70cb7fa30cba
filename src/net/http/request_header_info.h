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

    // The entity lines first, then "Host", "Accept", "User-Agent", "Authorization" and
    // "Range", each only when it has a value.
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
    void SetAuthentication(TNetBasicAuthentication authentication) {
        m_authentication = std::move(authentication);
    }

private:
    std::string m_host;
    std::string m_accept;
    std::string m_userAgent;
    std::string m_username;
    std::string m_password;
    std::optional<TNetBasicAuthentication> m_authentication;
    std::string m_range;
};

} // namespace melvanto
