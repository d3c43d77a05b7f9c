#pragma once
// The device's browser. Only http and https addresses are opened; anything else is refused with
// a warning, so a stored or remote value can never launch another program.
#include <memory>
#include <string>

namespace drift {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

namespace Application {
// True when the address was handed to the opener.
bool OpenURL(const std::string& url);
// The desktop front end installs SDL's; without one the address is only logged.
void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
// The last address opened (tests).
const std::string& lastOpenedURL();
bool IsOpenableURL(const std::string& url);
} // namespace Application

} // namespace drift
