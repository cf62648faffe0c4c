#pragma once
// Tree of allowed multi-code-point character sequences of a form.

#include <map>
#include <vector>

namespace korvelrules_51_0 {

class TrieNode {
public:
    TrieNode();
    TrieNode(const TrieNode&);
    TrieNode(TrieNode&&) noexcept;
    TrieNode& operator=(const TrieNode&);
    TrieNode& operator=(TrieNode&&) noexcept;
    virtual ~TrieNode();

    // Enters a sequence; its last code point's node becomes an end.
    void einfuegen(const std::vector<unsigned>& folge);
    // The child for the code point, or null.
    const TrieNode* getKind(unsigned zeichen) const;
    bool istEnde() const { return ende_; }
    bool istLeer() const { return kinder_.empty(); }

private:
    std::map<unsigned, TrieNode> kinder_;
    bool ende_ = false;
};

} // namespace korvelrules_51_0
