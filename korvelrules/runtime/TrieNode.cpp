/*
 * Stores sequences as paths from the root, with shared beginnings sharing nodes, so that a reader
 * can follow them one code at a time through getKind.
 */
#include "korvelrules/runtime/TrieNode.h"

namespace korvelrules_51_0 {

TrieNode::TrieNode() = default;
TrieNode::TrieNode(const TrieNode&) = default;
TrieNode::TrieNode(TrieNode&&) noexcept = default;
TrieNode& TrieNode::operator=(const TrieNode&) = default;
TrieNode& TrieNode::operator=(TrieNode&&) noexcept = default;
TrieNode::~TrieNode() = default;

void TrieNode::einfuegen(const std::vector<unsigned>& folge)
{
    TrieNode* knoten = this;
    for (std::size_t i = 0; i < folge.size(); ++i) {
        TrieNode& kind = knoten->kinder_[folge[i]];
        // Only the last node is marked: after (65, 776), the sequence (65) counts as entered only
        // once it is added itself.
        if (i + 1 == folge.size()) {
            kind.ende_ = true;
        }
        knoten = &kind;
    }
}

const TrieNode* TrieNode::getKind(unsigned zeichen) const
{
    const auto it = kinder_.find(zeichen);
    return it == kinder_.end() ? nullptr : &it->second;
}

} // namespace korvelrules_51_0
