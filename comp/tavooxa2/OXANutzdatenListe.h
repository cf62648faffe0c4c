#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "comp/tavooxa2/OXADaten.h"
#include "platform/tavoapi/INutzdaten.h"

namespace tavo::oxa2 {

// The blocks of one delivery in document order; owns them.
class OXANutzdatenListe : public plugin2::iface::INutzdaten {
public:
    OXANutzdatenListe();
    OXANutzdatenListe(const OXANutzdatenListe&) = delete;
    OXANutzdatenListe& operator=(const OXANutzdatenListe&) = delete;
    ~OXANutzdatenListe() override;

    // Block count at level 2, the blocks' structure at level 1.
    void dump() const override;

    // Takes ownership; a block that cannot be appended is deleted.
    void add(std::unique_ptr<OXADaten> daten);
    std::size_t size() const;
    // std::out_of_range "invalid vector subscript" outside the list.
    OXADaten& at(std::size_t index);
    const OXADaten& at(std::size_t index) const;

private:
    void dumpBloecke() const;

    std::vector<std::unique_ptr<OXADaten>> bloecke_;
};

}  // namespace tavo::oxa2
