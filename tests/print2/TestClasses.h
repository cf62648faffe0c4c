/*
 * Supplies small print classes for a test to register with the engine. The attendant, the
 * condition and the fixation append one text per recorded call, with its parts joined by colons,
 * to the single list behind aufrufe(), so a test can compare the sequence of calls across all of
 * them. Nothing here empties that list, so a test has to clear it before it relies on the content.
 * The layout element records nothing and is checked by what it draws.
 */
#pragma once

// Print classes of a plug-in, for the engine's tests: they record how the
// engine calls them.

#include <string>
#include <vector>

#include "platform/print2/FormatConditionalAssignmentPredicate.h"
#include "platform/print2/FormatFixationExternalClass.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/FormatTemplate.h"
#include "platform/print2/IteratorAttendant.h"
#include "platform/print2/Placeable.h"
#include "platform/print2/PrintException.h"

namespace testprint {

// The static variable of an inline function is one object for the whole program, so test files
// that include this header share the list. The reference is not const, which lets a test clear it.
inline std::vector<std::string>& aufrufe()
{
    static std::vector<std::string> a;
    return a;
}

// Lines start with getName(), which keeps several instances apart in the common list. The name
// also selects behaviour: an instance called "Formatierer" changes values in addition to recording
// them.
class ProtokollAttendant final : public tavo::print2::IteratorAttendant {
public:
    using FS = tavo::print2::FormatState;
    using FI = tavo::print2::FormatTemplateInstanceAbstract;
    void beginLauf(FS*, FI*) override
    {
        // Stays empty when there are no variables or no "modus" among them, and the line then ends
        // with the colon.
        std::string modus;
        if (getVariables()) {
            getVariables()->getStringVariable("modus", modus);
        }
        aufrufe().push_back(getName() + ":beginLauf:" + modus);
    }
    void endLauf(FS*, FI*) override { aufrufe().push_back(getName() + ":endLauf"); }
    void beginVordruck(FS*, FI* i, int n) override
    {
        aufrufe().push_back(getName() + ":beginVordruck:" + i->getTemplate()->getName() + ":" + std::to_string(n));
    }
    void beginBlock(FS*, FI* i) override { aufrufe().push_back(getName() + ":beginBlock:" + i->getTemplate()->getName()); }
    void endBlock(FS*, FI*) override { aufrufe().push_back(getName() + ":endBlock"); }
    void beginMZIBereich(FS*, FI*, int mzi) override { aufrufe().push_back(getName() + ":beginMZI:" + std::to_string(mzi)); }
    void endMZIBereich(FS*, FI*, int mzi) override { aufrufe().push_back(getName() + ":endMZI:" + std::to_string(mzi)); }
    void beginFeld(FS* state, FI*, tavo::print2::DataField* f) override
    {
        // The multiplicity part appears only when the field has one: value 5 with MZI 2 ends in
        // "=5:mzi2", without it in "=5".
        aufrufe().push_back(getName() + ":beginFeld:" + f->getKennung() + "=" + f->getWert() +
                            (f->hasMZI() ? ":mzi" + std::to_string(f->getMZI()) : ""));
        if (getName() == "Formatierer") {
            // Stands for the field formatters: the template prints this text.
            state->getLocalVariables()->setStringVariable("feld.wert", "<" + f->getWert() + ">");
        }
    }
    void endFeld(FS*, FI*, tavo::print2::DataField*) override { aufrufe().push_back(getName() + ":endFeld"); }
    void beginMehrfachangabe(FS*, FI* i) override
    {
        std::string s = getName() + ":beginMehrfachangabe";
        // For a template that is not a group the cast gives null and the line carries no
        // positions. A member without a position still adds its colon, so the number of members
        // stays visible.
        if (auto* g = dynamic_cast<tavo::print2::FormatTemplateGroup*>(i->getTemplate())) {
            for (const auto& m : g->getMembers()) {
                std::string pos;
                m->getConfiguration()->getParameterAsString("position", pos);
                s += ":" + pos;
            }
        }
        aufrufe().push_back(s);
    }
    void addFormatContext(FS*, tavo::print2::BaseIntrusivePtr<tavo::print2::FormatContext> c) override
    {
        std::string text;
        c->getStringVariable("block.text", text);
        if (getName() == "Formatierer") {
            // The text was read before it is replaced, so the list holds the original. The context
            // is shared through the pointer, so its other holders see the replacement.
            c->setStringVariable("block.text", text + " (ersetzt)");
        }
        aufrufe().push_back(getName() + ":kontext:" + text);
    }
};

// Answers the parameter "antwort" ("ja" true) and records its parameters.
class ProtokollBedingung final : public tavo::print2::FormatConditionalAssignmentPredicate {
public:
    // With "antwort" set to "ja" as the only parameter the line is "bedingung:antwort=ja" and the
    // answer true. Any other value, or none, answers false.
    bool evaluate(tavo::print2::FormatState*, tavo::print2::FormatTemplateInstanceAbstract*) override
    {
        std::string s = "bedingung";
        for (const auto& [n, v] : getParameters()) {
            s += ":" + n + "=" + v;
        }
        aufrufe().push_back(s);
        return getParameter("antwort") == "ja";
    }
};

class ProtokollFixierung final : public tavo::print2::FormatFixationExternalClass {
public:
    void prepare(tavo::print2::FormatState* state, std::vector<std::string> names,
                 const tavo::print2::SimplyTypedMap& klassenVariablen,
                 tavo::print2::SimplyTypedMap& exportVariablen) override
    {
        std::string s = "prepare";
        for (const auto& n : names) {
            s += ":" + n;
        }
        std::string vorname;
        klassenVariablen.getStringVariable("feldid.vorname", vorname);
        // Recorded before the throw below, so a test sees that prepare was called even when it
        // fails. For the names a and b and the field id F the line is "prepare:a:b:F".
        aufrufe().push_back(s + ":" + vorname);
        // A template triggers the failure by giving "feldid.vorname" the value "wirf"; nothing is
        // exported then.
        if (vorname == "wirf") {
            throw tavo::print2::PrintException("Fixierung kaputt", "tests/print2/TestClasses", 99);
        }
        exportDataField(state, vorname, exportVariablen, "export.vorname", false, "Vorname: ");
        // Set without a look at names, so the export map holds a variable that the caller may not
        // have listed.
        exportVariablen.setStringVariable("export.nichtGelistet", "auch da");
    }
    void finish(tavo::print2::FormatState*) override { aufrufe().push_back("finish"); }
};

// A layout element of the plug-in: a framed text.
class RahmenElement final : public tavo::print2::XMLHaruBasePlaceable, public tavo::print2::XDBasePlaceable {
public:
    RahmenElement() { addAttributeParameter("titel", PARAMETER_TEXT); }
    // Draws nothing without "titel". Only the x of the print coordinates is used: for x = 20 the
    // frame starts at 20, 0 and the text at 21, 1. The title goes through aufloesen before it is
    // printed.
    void render(tavo::print2::DruckKanal& kanal, tavo::print2::DruckContainer& ausgabe) override
    {
        if (!isParameterGefunden("titel")) {
            return;
        }
        std::string titel;
        getParameterAsString("titel", titel);
        const tavo::print2::DruckPosInfo p = getPrintCoordinates();
        ausgabe.add(new tavo::print2::DruckRechteck(tavo::print2::DruckPosInfo(p.x, 0, 50, 10), 0.3));
        ausgabe.add(new tavo::print2::DruckText(tavo::print2::DruckPosInfo(p.x + 1, 1), kanal.aufloesen(titel), 8));
    }
};

}  // namespace testprint
