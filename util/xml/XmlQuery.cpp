#include "util/xml/XmlQuery.h"

namespace tavo::util::xml {

XmlQuery::XmlQuery() : path_("/"), limit_(-1) {}

XmlQuery::XmlQuery(const std::string& path, int limit) : path_(path), limit_(limit) {}

XmlQuery::XmlQuery(const std::string& path) : XmlQuery()
{
    children_.emplace_back(path, -1);
}

XmlQuery XmlQuery::withChild(const XmlQuery& child)
{
    XmlQuery root;
    root.children_.push_back(child);
    return root;
}

int XmlQuery::addChild(const XmlQuery& child)
{
    children_.push_back(child);
    return static_cast<int>(children_.size() - 1);
}

} // namespace tavo::util::xml
