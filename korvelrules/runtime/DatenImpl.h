#pragma once
// The engine's own minimal data, result sink and logger, used when a single value is
// validated outside a real run.

#include <map>
#include <string>
#include <vector>

#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/RtInternalIdentifier.h"

namespace korvelrules_51_0 {

// In-memory values by occurrence.
class DatenImpl : public IDaten {
public:
    using Werte = std::map<RtExternalIdentifier, std::string>;

    DatenImpl();
    ~DatenImpl() override;

    std::string getWert(const IIdentifier* id) const override;
    // "/[usb]/" then the path parts with their indices, such as /[3]/[1]/A[2]/B[4].
    std::string getPfad(const IIdentifier* id) const override;
    IDatenIterator* createIterator() const override;
    // An identifier already present keeps its first value.
    void addWert(const IIdentifier* id, std::string wert) override;

    const Werte& getWerte() const { return werte_; }

private:
    Werte werte_;
};

class DatenIteratorImpl : public IDatenIterator {
public:
    explicit DatenIteratorImpl(const DatenImpl& daten);
    ~DatenIteratorImpl() override;

    bool isValid() const override;
    void next() override;
    const IIdentifier* getIdentifier() const override;
    std::string getWert() const override;

private:
    DatenImpl::Werte::const_iterator position_;
    DatenImpl::Werte::const_iterator ende_;
};

// One finding kept by ErgebnisFacade.
struct ErgebnisEintrag {
    static constexpr int kFehler = 0;
    static constexpr int kHinweis = 1;
    static constexpr int kInfo = 2;

    std::string regelId;
    int art;
    std::string regelPfad;
    std::string text;
    RtInternalIdentifier feld;
};

// Keeps the findings in the order of reporting.
class ErgebnisFacade : public IErgebnis {
public:
    ErgebnisFacade();
    ~ErgebnisFacade() override;

    void addInfo(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                 const std::string& text) override;
    void addHinweis(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                    const std::string& text) override;
    void addFehler(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                   const std::string& text) override;
    // getAnzahl of the empty text.
    int getAnzahlFehler() const override;
    // The number of findings kept, of every kind; the argument is not used.
    virtual int getAnzahl(const std::string& art) const;

    const std::vector<ErgebnisEintrag>& getEintraege() const { return eintraege_; }

private:
    void add(int art, const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
             const std::string& text);

    std::vector<ErgebnisEintrag> eintraege_;
};

// Discards everything.
class LoggerImpl : public ILogger {
public:
    LoggerImpl();
    ~LoggerImpl() override;

    void debug(const std::string&) override {}
    void info(const std::string&) override {}
    void trace(const std::string&) override {}
    void warn(const std::string&) override {}
    void error(const std::string&) override {}
    void fatal(const std::string&) override {}
    bool isDebugEnabled() const override { return false; }
    bool isInfoEnabled() const override { return false; }
    bool isTraceEnabled() const override { return false; }
    bool isWarnEnabled() const override { return false; }
    bool isErrorEnabled() const override { return false; }
    bool isFatalEnabled() const override { return false; }
};

} // namespace korvelrules_51_0
