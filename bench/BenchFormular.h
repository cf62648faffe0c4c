#pragma once
// A small form built at run time for the benchmarks of the rule runtime: fields are added
// by name and group, then the field table is closed and loaded with the code points that
// values may hold.

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaTables.h"
#include "korvelrules/runtime/TrieNode.h"
#include "tests/support/MetaFeldRecord.h"

namespace q71bench {

struct BenchFormular {
    std::deque<std::string> texte;
    std::vector<korvelrules_51_0::MetaFeldDef> felder;
    const korvelrules_51_0::MetaFeldDef* tabellen[2] = {nullptr, nullptr};
    korvelrules_51_0::MetaDatenartVZApp app;

    const char* text(const std::string& t) { return texte.emplace_back(t).c_str(); }

    void feld(const std::string& name, const std::string& container, int typ,
              const korvelrules_51_0::FormatDef* format)
    {
        felder.push_back(q71test::feldRecord(static_cast<std::int32_t>(felder.size()), text(name),
                                             text(container + "/" + name), 1, typ, format));
    }

    void lade(const korvelrules_51_0::MetaAppDef& def, const korvelrules_51_0::MetaContainerDef* container,
              const std::unordered_set<unsigned>& erlaubt)
    {
        felder.push_back(korvelrules_51_0::MetaFeldDef{});
        tabellen[0] = felder.data();
        app.init(def, tabellen, container, nullptr);
        app.getRegelmengenMeta()->setErlaubteCodepoints(erlaubt);
        app.getRegelmengenMeta()->setErlaubteZeichen(korvelrules_51_0::TrieNode());
    }
};

} // namespace q71bench
