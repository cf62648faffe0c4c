/*
 * Wraps an iterator it owns and adds checks and log output around it. Callers loop with isGueltig,
 * read the current element or value, then call weiterschalten. Reading the element past the end is
 * an error, while reading the value there gives the empty text.
 */
#include "korvelrules/runtime/FeldWerteIteratorWrapper.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/ILogger.h"

namespace korvelrules_51_0 {

namespace {

std::string adresse(const void* zeiger)
{
    std::ostringstream text;
    text << zeiger;
    return text.str();
}

} // namespace

// Takes over the iterator, which the destructor deletes, so the caller must not delete it too.
FeldWerteIteratorWrapper::FeldWerteIteratorWrapper(ILogger* logger, IDatenIterator* iterator)
    : logger_(logger), iterator_(iterator)
{
    if (traceAn()) {
        logger_->trace("Neuer FeldWerteIteratorWrapper fuer iterator @" + adresse(iterator_));
    }
}

FeldWerteIteratorWrapper::~FeldWerteIteratorWrapper() { delete iterator_; }

bool FeldWerteIteratorWrapper::traceAn() const { return logger_ != nullptr && logger_->isTraceEnabled(); }

bool FeldWerteIteratorWrapper::isGueltig() const { return iterator_ != nullptr && iterator_->isValid(); }

const IIdentifier* FeldWerteIteratorWrapper::getAktuellesElement() const
{
    if (!isGueltig()) {
        // A null iterator ends up here as well, since isGueltig covers it. The same text is
        // logged, if the logger wants errors, and thrown.
        const std::string text = "Es wird versucht das aktuelle Element fuer den FeldWerteIterator @" +
                                 adresse(iterator_) + " abzufragen, aber dieser iterator ist nicht gueltig.";
        if (logger_ != nullptr && logger_->isErrorEnabled()) {
            logger_->error(text);
        }
        throw std::runtime_error(text);
    }
    const IIdentifier* element = iterator_->getIdentifier();
    if (traceAn()) {
        logger_->trace("Aktuelles Element des FeldWerteIterators @" + adresse(iterator_) + " liefert <" +
                       adresse(element) + ">.");
    }
    return element;
}

std::string FeldWerteIteratorWrapper::getAktuellenWert() const
{
    return isGueltig() ? iterator_->getWert() : std::string();
}

// Steps without testing the iterator, so isGueltig has to be asked first.
void FeldWerteIteratorWrapper::weiterschalten()
{
    if (traceAn()) {
        logger_->trace("FeldWerteIterator @" + adresse(iterator_) + " wird weitergeschaltet.");
    }
    iterator_->next();
}

} // namespace korvelrules_51_0
