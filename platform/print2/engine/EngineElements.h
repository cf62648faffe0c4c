#pragma once

#include <string>

#include "platform/print2/BaseObject.h"
#include "platform/print2/Placeable.h"

namespace tavo::print2 {

// What the engine's own layout elements need of the engine beyond the
// output channel of the plug-in's elements.
class EngineKanal : public DruckKanal {
public:
    ~EngineKanal() override;
    // The cell of the current multiple-entry row at a column; null when the
    // row has none there.
    virtual BaseIntrusivePtr<DruckZeile> nimmZelle(const std::string& position) = 0;
    virtual void setDokumentTitel(const std::string& titel) = 0;
};

// Layout elements with children: the engine renders the children into the
// container the element opened.
class ContainerElement {
public:
    virtual ~ContainerElement();
    // Null before render.
    virtual DruckContainer* kinderContainer() = 0;
};

// The engine's layout classes by class name ("XMLHaruDruckText", ...); null
// for a name the engine does not have.
BaseIntrusivePtr<BaseObject> createEngineElement(const std::string& klassenname);

}  // namespace tavo::print2
