// The bundle metadata: key=value lines of bundle.ini in the resources folder.
#include "platform/core/runtime_state.h"
#include "platform/framework.h"

#include "platform/core/read_file.h"

#include <charconv>
#include <sstream>

namespace fw {
namespace {

constexpr size_t kMaxBundleBytes = 1 << 20;  // a dozen lines as made by the build

// Strips spaces, tabs and CR from both ends, so lines of a CR LF file lose their CR; a blank line
// becomes empty.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// from_chars stops at the first non-digit, so "12abc" gives 12; "+5", "abc" or an out-of-range
// number leave v at 0.
int32_t ToInt(const std::string& s) {
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;  // a bad number stays 0, as a missing key does
}

// Any missing resources folder or unreadable file gives the defaults; unknown keys are skipped,
// and a key given twice keeps its last value.
BundleInfo ReadBundle() {
    BundleInfo info;
    auto folder = ResourcesFolder();
    if (!folder) return info;
    const auto content = files::ReadRegularFile(folder->Child("bundle.ini")->NativePath(), kMaxBundleBytes);
    if (!content) return info;
    std::istringstream in(*content);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Split at the first '=' only, so "HomePage = a=b" gives the value "a=b".
        std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        // The HTTP limits take only positive numbers: "0" or "-5" keeps 30000 and 60000.
        if (key == "MajorVersion") info.majorVersion = ToInt(value);
        else if (key == "MinorVersion") info.minorVersion = ToInt(value);
        else if (key == "BugVersion") info.bugVersion = ToInt(value);
        else if (key == "ShortVersion") info.shortVersion = value;
        else if (key == "LongVersion") info.longVersion = value;
        else if (key == "UpdateHost") info.updateHost = value;
        else if (key == "UpdatePort") info.updatePort = ToInt(value);
        else if (key == "HomePage") info.homePage = value;
        else if (key == "MailAddress") info.mailAddress = value;
        else if (key == "HttpStallMs" && ToInt(value) > 0) info.httpStallMs = ToInt(value);
        else if (key == "HttpTimeLimitMs" && ToInt(value) > 0) info.httpTimeLimitMs = ToInt(value);
    }
    return info;
}

}  // namespace

const BundleInfo& GetBundleInfo() {
    auto& cached = detail::State().bundle;
    // Cached in the shared runtime state after the first call, defaults included, so a missing
    // file is not read again.
    if (!cached) cached = ReadBundle();
    return *cached;
}

}  // namespace fw
