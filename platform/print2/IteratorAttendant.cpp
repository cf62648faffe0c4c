/*
 * Gives the begin and end steps of the data walk bodies that do nothing, so a derived class has to
 * supply only the steps it cares about. The arguments are unnamed because they are not read here.
 * The one step with a body is addFormatContext, which receives a counted pointer and lets go of
 * it.
 */
#include "platform/print2/IteratorAttendant.h"

namespace tavo::print2 {

IteratorAttendant::IteratorAttendant() = default;
IteratorAttendant::~IteratorAttendant() = default;

// The state and instance pointers are not dereferenced, so null does no harm in these defaults; a
// derived class has to make its own check.
void IteratorAttendant::beginLauf(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::endLauf(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::beginBlock(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::endBlock(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::beginFeld(FormatState*, FormatTemplateInstanceAbstract*, DataField*) {}
void IteratorAttendant::endFeld(FormatState*, FormatTemplateInstanceAbstract*, DataField*) {}
void IteratorAttendant::beginWiederholungsblock(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::endWiederholungsblock(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::beginMehrspaltenbereich(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::endMehrspaltenbereich(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::beginVordruck(FormatState*, FormatTemplateInstanceAbstract*, int) {}
void IteratorAttendant::endVordruck(FormatState*, FormatTemplateInstanceAbstract*, int) {}
void IteratorAttendant::beginUntersachbereich(FormatState*, FormatTemplateInstanceAbstract*, int) {}
void IteratorAttendant::endUntersachbereich(FormatState*, FormatTemplateInstanceAbstract*, int) {}
void IteratorAttendant::beginMZIBereich(FormatState*, FormatTemplateInstanceAbstract*, int) {}
void IteratorAttendant::endMZIBereich(FormatState*, FormatTemplateInstanceAbstract*, int) {}
// Both strings arrive by value, so changing them in an implementation has no effect on the
// caller's texts.
void IteratorAttendant::beginHinweistext(FormatState*, std::string, std::string) {}
void IteratorAttendant::endHinweistext(FormatState*, std::string, std::string) {}
void IteratorAttendant::beginVorlagentrigger(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::endVorlagentrigger(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::beginMehrfachangabe(FormatState*, FormatTemplateInstanceAbstract*) {}
void IteratorAttendant::endMehrfachangabe(FormatState*, FormatTemplateInstanceAbstract*) {}

void IteratorAttendant::addFormatContext(FormatState*, BaseIntrusivePtr<FormatContext> context)
{
    // Drops only the reference passed in by value; a pointer the caller still holds keeps the
    // context alive. Code that needs the context after the call must store its own pointer.
    context.reset();
}

}  // namespace tavo::print2
