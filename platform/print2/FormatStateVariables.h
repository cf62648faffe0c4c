#pragma once

#include <string>

#include "platform/print2/SimplyTypedMap.h"

namespace tavo::print2 {

// The variables of one level of the data walk. Reads fall back through the
// enclosing levels to the global store; writes stay on this level.
class PRINT2_EXPORT FormatStateVariables : public SimplyTypedMap {
public:
    // What a level stands for, so that a variable meant for a whole block or
    // repetition area can be set there from inside a field.
    enum class Ebene { Global, Lauf, Vordruck, Block, MZIBereich, Mehrspaltenbereich, Zeile, Feld, Vorlage };

    FormatStateVariables(int contextId, Ebene ebene, BaseIntrusivePtr<FormatStateVariables> parent);
    ~FormatStateVariables() override;

    bool getStringVariable(const std::string& name, std::string& value) const override;
    bool getIntVariable(const std::string& name, int& value) const override;
    bool getUnsignedVariable(const std::string& name, unsigned& value) const override;
    bool hasVariable(const std::string& name) const override;

    int getContextId() const { return contextId_; }
    Ebene getEbene() const { return ebene_; }
    FormatStateVariables* getParent() const { return parent_.get(); }

private:
    int contextId_;
    Ebene ebene_;
    BaseIntrusivePtr<FormatStateVariables> parent_;
};

}  // namespace tavo::print2
