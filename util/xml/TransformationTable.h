#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavo::util::xml {

/// Decides the new content of an element from its old content. The content is inserted as it is
/// returned, so it must be well-formed XML content.
class ITransformationFunction
{
public:
    virtual ~ITransformationFunction();
    virtual std::string apply(const std::string& oldContent) = 0;
};

/// The transformations of one copying scan: paths with the function that replaces the content of
/// every element found at the path, and where each replacement stands in the output.
class TransformationTable
{
public:
    using Position = std::pair<std::size_t, std::size_t>;  ///< offset and length in the output

    TransformationTable();
    ~TransformationTable();
    TransformationTable(const TransformationTable&) = delete;
    TransformationTable& operator=(const TransformationTable&) = delete;

    /// Sets every element at path to text, which is escaped as character data.
    std::size_t addStatic(const std::string& path, const std::string& text);
    /// function stays the caller's and must outlive the table's use.
    std::size_t add(const std::string& path, ITransformationFunction* function);
    void addResult(std::size_t index, std::size_t offset, std::size_t length);

    std::vector<Position> getResults(std::size_t index) const;
    std::vector<Position> getResults(const std::string& path) const;

    std::size_t size() const { return entries_.size(); }
    const std::string& getPath(std::size_t index) const { return entries_[index].first; }
    ITransformationFunction* getFunction(std::size_t index) const { return entries_[index].second; }

private:
    std::vector<std::pair<std::string, ITransformationFunction*>> entries_;
    std::vector<std::unique_ptr<ITransformationFunction>> ownedFunctions_;
    std::vector<std::vector<Position>> results_;
};

/// A copy of xml in which the content of every element at path is text (escaped as character
/// data). Throws std::runtime_error when the text cannot be read.
std::string transformXml(const std::string& xml, const std::string& path, const std::string& text);
std::string transformXml(const char* xml, std::size_t length, const std::string& path, const std::string& text);

} // namespace tavo::util::xml
