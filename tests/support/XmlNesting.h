#pragma once
// The element nesting of a payload written field by field in path order, for the tests and
// benchmarks that build payloads from the form's field table.

#include <cstddef>
#include <string>
#include <vector>

namespace q71test {

// Closes the open elements that are not on the path teile and opens the rest of it.
inline void wechsleZu(std::string& out, std::vector<std::string>& offen, const std::vector<std::string>& teile)
{
    std::size_t gemeinsam = 0;
    while (gemeinsam < offen.size() && gemeinsam < teile.size() && offen[gemeinsam] == teile[gemeinsam]) {
        ++gemeinsam;
    }
    while (offen.size() > gemeinsam) {
        out += "</" + offen.back() + ">";
        offen.pop_back();
    }
    for (std::size_t i = gemeinsam; i < teile.size(); ++i) {
        out += "<" + teile[i] + ">";
        offen.push_back(teile[i]);
    }
}

inline void schliesseAlle(std::string& out, std::vector<std::string>& offen)
{
    wechsleZu(out, offen, {});
}

} // namespace q71test
