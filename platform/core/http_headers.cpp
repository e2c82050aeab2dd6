#include "platform/framework.h"

namespace fw {

void InternetHeaders::AppendHeader(const std::string& name, const std::string& value) {
    entries_.emplace_back(name, value);
}

std::string InternetHeaders::Value(const std::string& name) const {
    // Header names are ASCII: folded as such, whatever the C locale says.
    for (const auto& [n, v] : entries_)
        if (RuntimeStringCompare(n, name) == 0) return v;
    return "";
}

}  // namespace fw
