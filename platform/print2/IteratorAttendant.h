#pragma once

#include <string>

#include "platform/print2/BaseObject.h"
#include "platform/print2/DataField.h"
#include "platform/print2/FormatContext.h"
#include "platform/print2/XMLConfigObject.h"

namespace tavo::print2 {

class FormatState;
class FormatTemplateInstanceAbstract;

// An observer of the engine's walk over the run data: every configured
// attendant is told, in the configured order, where each level of the walk
// begins and ends. Every operation does nothing by default.
class PRINT2_EXPORT IteratorAttendant : public XMLConfigComponent {
public:
    IteratorAttendant();
    ~IteratorAttendant() override;

    virtual void beginLauf(FormatState* state, FormatTemplateInstanceAbstract* instance);
    virtual void endLauf(FormatState* state, FormatTemplateInstanceAbstract* instance);
    virtual void beginBlock(FormatState* state, FormatTemplateInstanceAbstract* instance);
    virtual void endBlock(FormatState* state, FormatTemplateInstanceAbstract* instance);
    virtual void beginFeld(FormatState* state, FormatTemplateInstanceAbstract* instance, DataField* field);
    virtual void endFeld(FormatState* state, FormatTemplateInstanceAbstract* instance, DataField* field);
    // Around the repetitions of a repeated block.
    virtual void beginWiederholungsblock(FormatState* state, FormatTemplateInstanceAbstract* instance);
    virtual void endWiederholungsblock(FormatState* state, FormatTemplateInstanceAbstract* instance);
    // Around a table of multiple entries.
    virtual void beginMehrspaltenbereich(FormatState* state, FormatTemplateInstanceAbstract* instance);
    virtual void endMehrspaltenbereich(FormatState* state, FormatTemplateInstanceAbstract* instance);
    virtual void beginVordruck(FormatState* state, FormatTemplateInstanceAbstract* instance, int vordruckNummer);
    virtual void endVordruck(FormatState* state, FormatTemplateInstanceAbstract* instance, int vordruckNummer);
    virtual void beginUntersachbereich(FormatState* state, FormatTemplateInstanceAbstract* instance, int usb);
    virtual void endUntersachbereich(FormatState* state, FormatTemplateInstanceAbstract* instance, int usb);
    virtual void beginMZIBereich(FormatState* state, FormatTemplateInstanceAbstract* instance, int mzi);
    virtual void endMZIBereich(FormatState* state, FormatTemplateInstanceAbstract* instance, int mzi);
    // Around a note text of the run data: its name and its heading.
    virtual void beginHinweistext(FormatState* state, std::string name, std::string ueberschrift);
    virtual void endHinweistext(FormatState* state, std::string name, std::string ueberschrift);
    // Around a trigger of a template at the end of the run data.
    virtual void beginVorlagentrigger(FormatState* state, FormatTemplateInstanceAbstract* instance);
    virtual void endVorlagentrigger(FormatState* state, FormatTemplateInstanceAbstract* instance);
    virtual void beginMehrfachangabe(FormatState* state, FormatTemplateInstanceAbstract* instance);
    virtual void endMehrfachangabe(FormatState* state, FormatTemplateInstanceAbstract* instance);
    // A static text about to be printed; by default the reference is only
    // released.
    virtual void addFormatContext(FormatState* state, BaseIntrusivePtr<FormatContext> context);
};

}  // namespace tavo::print2
