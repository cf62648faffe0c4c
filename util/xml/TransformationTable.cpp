#include "util/xml/TransformationTable.h"

#include <stdexcept>

#include "util/xml/XmlQuery.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlResultSet.h"
#include "util/xml/XmlStreamWriter.h"

namespace tavo::util::xml {

namespace {

std::string escapedContent(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    appendXmlEscaped(out, text, false);
    return out;
}

class StaticTransformationFunction : public ITransformationFunction
{
public:
    explicit StaticTransformationFunction(std::string text) : text_(std::move(text)) {}
    std::string apply(const std::string&) override { return text_; }

private:
    std::string text_;
};

} // namespace

ITransformationFunction::~ITransformationFunction() = default;

TransformationTable::TransformationTable() = default;

TransformationTable::~TransformationTable() = default;

std::size_t TransformationTable::addStatic(const std::string& path, const std::string& text)
{
    ownedFunctions_.push_back(std::make_unique<StaticTransformationFunction>(escapedContent(text)));
    return add(path, ownedFunctions_.back().get());
}

std::size_t TransformationTable::add(const std::string& path, ITransformationFunction* function)
{
    entries_.emplace_back(path, function);
    results_.emplace_back();
    return entries_.size() - 1;
}

void TransformationTable::addResult(std::size_t index, std::size_t offset, std::size_t length)
{
    results_.at(index).emplace_back(offset, length);
}

std::vector<TransformationTable::Position> TransformationTable::getResults(std::size_t index) const
{
    return index < results_.size() ? results_[index] : std::vector<Position>();
}

std::vector<TransformationTable::Position> TransformationTable::getResults(const std::string& path) const
{
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        if (entries_[k].first == path) {
            return results_[k];
        }
    }
    return std::vector<Position>();
}

std::string transformXml(const std::string& xml, const std::string& path, const std::string& text)
{
    return transformXml(xml.data(), xml.size(), path, text);
}

std::string transformXml(const char* xml, std::size_t length, const std::string& path, const std::string& text)
{
    TransformationTable table;
    table.addStatic(path, text);
    std::string output;
    XmlResultSet result;
    queryXmlDocument(result, xml, length, XmlQuery(), table, &output, std::string(), nullptr, std::string());
    if (result.hasError()) {
        throw std::runtime_error("Fehler beim Transformieren der XML-Daten (XPath: " + path +
                                 "): " + result.getErrorMessage());
    }
    return output;
}

} // namespace tavo::util::xml
