#pragma once

#include <string>
#include <vector>

namespace tavo::util::xml {

/// A node of a query tree for reading XML: a path relative to the parent query and the greatest
/// number of matches recorded per match of the parent (-1: all).
class XmlQuery
{
public:
    /// A root query: path "/", no limit, no children.
    XmlQuery();
    /// A plain node.
    XmlQuery(const std::string& path, int limit);
    /// A root query whose only child is (path, -1).
    explicit XmlQuery(const std::string& path);
    /// A root query whose only child is a copy of child. (A constructor taking a query would be
    /// the copy constructor.)
    static XmlQuery withChild(const XmlQuery& child);

    /// Appends a copy; the returned index addresses the child's results.
    int addChild(const XmlQuery& child);

    const std::string& getPath() const { return path_; }
    int getMaxCount() const { return limit_; }
    const std::vector<XmlQuery>& getChildren() const { return children_; }
    std::vector<XmlQuery>& getChildren() { return children_; }

private:
    std::vector<XmlQuery> children_;
    std::string path_;
    int limit_;
};

} // namespace tavo::util::xml
