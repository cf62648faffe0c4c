/*
 * Runs the form's validation and gives access to its metadata and properties. checkAll and getMeta
 * first pass through initialisiere, which fetches the shared metadata and builds this validator's
 * own rule set; checkAll then hands both to a ValidationCommand. getProperty skips that step and
 * reads the constant property table.
 */
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"

#include <exception>

#include "generated/tavo_q71_2023/FormProperties.h"
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"
#include "generated/tavo_q71_2023/R_tavo_q71_2023.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/ValidationCommand.h"

namespace tavo_q71_2023 {

using namespace korvelrules_51_0;

QYValidator_tavo_q71_2023::QYValidator_tavo_q71_2023() = default;

// Defined here, where R_tavo_q71_2023 is a complete type, because the unique_ptr must be able to
// delete it.
QYValidator_tavo_q71_2023::~QYValidator_tavo_q71_2023() = default;

void QYValidator_tavo_q71_2023::initialisiere() const
{
    // Concurrent callers wait until the first has finished. If the build throws, the flag stays
    // unset and the next call repeats it.
    std::call_once(einmal_, [this] {
        Meta_tavo_q71_2023& meta = getMetaInstanz();
        meta_ = &meta;
        metaIntern_ = meta.getRegelmengenMeta();
        // The rule set keeps a bare pointer to the metadata, which is a static object and not
        // owned here.
        regeln_.reset(new R_tavo_q71_2023(&meta));
    });
}

void QYValidator_tavo_q71_2023::checkAll(IDaten* daten, const ApplikationsBedingungen& bedingungen,
                                         IErgebnis* ergebnis, const ValidierungsModus* modus, ILogger* logger) const
{
    // A failure to build the rule set reaches the caller unlogged.
    initialisiere();
    // Without a logger the handlers below write nothing, but still throw on.
    const bool fehlerProtokoll = logger != nullptr;
    try {
        ValidationCommand command(regeln_.get(), modus, metaIntern_, logger);
        command.execute(daten, bedingungen, ergebnis);
    } catch (const std::exception& e) {
        if (fehlerProtokoll && logger->isErrorEnabled()) {
            logger->error(std::string("Unerwarteter Fehler in Validator_tavo_q71_2023::checkAll(): ") + e.what());
        }
        // A bare throw keeps the original exception type for the caller.
        throw;
    } catch (...) {
        if (fehlerProtokoll && logger->isErrorEnabled()) {
            logger->error("Unbekannte exception in Validator_tavo_q71_2023::checkAll().");
        }
        throw;
    }
}

const IMetaDatenartVZApp* QYValidator_tavo_q71_2023::getMeta() const
{
    initialisiere();
    return meta_;
}

boost::any QYValidator_tavo_q71_2023::getProperty(const std::string& key) const
{
    return getFormProperty(key);
}

const QYValidator_tavo_q71_2023* ErzeugeQYValidator_tavo_q71_2023()
{
    return new QYValidator_tavo_q71_2023();
}

void ReleaseQYValidator_tavo_q71_2023(const QYValidator_tavo_q71_2023* validator)
{
    delete validator;
}

}  // namespace tavo_q71_2023
