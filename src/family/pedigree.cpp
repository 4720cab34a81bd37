/*
 * Turns a pedigree file into usable members and one message per refused line. ReadPedigree first
 * makes a candidate of each data line and checks what that line and the earlier ones can show,
 * then RejectCycles follows the parent links, and CheckParent looks at the named parents last. The
 * passes share the candidate vector and the map from an ID to its first line's index, so
 * candidates are marked as refused and not removed. The order matters, because each pass relies on
 * the usable flags left by the one before.
 */
#include "family/pedigree.h"

#include <map>
#include <string_view>

#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// The sixth column, the phenotype, has to be present but its value is not read.
constexpr int kColumns = 6;

// A parent column: "0" is an unknown parent.
std::string ParentOf(std::string_view word) {
    // The empty string is what later checks test for, so an unknown parent is never looked up as
    // an individual named 0.
    return word == "0" ? std::string() : std::string(word);
}

// A refused line stays in the vector with its member data, because the map holds indices into that
// vector and messages about other lines quote its line number.
struct Candidate {
    PedigreeMember member;
    bool usable = true;
    std::string reason;
};

// Keeps the first reason only, so the order in which the checks run decides which message a line
// with several faults gets.
void Reject(Candidate& c, const std::string& reason) {
    if (!c.usable) return;
    c.usable = false;
    c.reason = reason;
}

// Marks every candidate that is its own ancestor. Parent links go to usable candidates only;
// a walk up from each individual that comes back to it has found a cycle.
void RejectCycles(std::vector<Candidate>& candidates,
                  const std::map<std::string, std::size_t>& at) {
    // kOnPath marks individuals on the current line of ascent, and meeting one again closes a
    // cycle. kDone marks those whose parents have all been followed, so reaching one by a second
    // route does not walk it again.
    enum State : char { kUnseen, kOnPath, kDone };
    std::vector<State> state(candidates.size(), kUnseen);
    std::vector<char> onCycle(candidates.size(), 0);
    // Drops parents that are unknown, have no line or were already refused, so the walk only
    // enters usable candidates.
    auto parentsOf = [&](std::size_t k) {
        std::vector<std::size_t> parents;
        for (const std::string* p : {&candidates[k].member.father, &candidates[k].member.mother}) {
            const auto found = at.find(*p);
            if (!p->empty() && found != at.end() && candidates[found->second].usable)
                parents.push_back(found->second);
        }
        return parents;
    };
    // Holds the same individuals as the stack, from the root up to the current one, so that a
    // cycle can be read back from its end.
    std::vector<std::size_t> path;
    // Depth-first walk with an explicit stack, so a long line of descent cannot overflow it.
    for (std::size_t root = 0; root < candidates.size(); ++root) {
        if (!candidates[root].usable || state[root] != kUnseen) continue;
        // Each entry pairs an individual with the parents still to be followed from it.
        std::vector<std::pair<std::size_t, std::vector<std::size_t>>> stack;
        stack.push_back({root, parentsOf(root)});
        state[root] = kOnPath;
        path.assign(1, root);
        while (!stack.empty()) {
            // These are references into the top of the stack and become invalid when an entry is
            // pushed, which is why next is copied out and the push comes last in the loop body.
            auto& [node, pending] = stack.back();
            if (pending.empty()) {
                state[node] = kDone;
                stack.pop_back();
                path.pop_back();
                continue;
            }
            const std::size_t next = pending.back();
            pending.pop_back();
            if (state[next] == kOnPath) {
                // Marks from the end of the path back to the repeated individual and no further.
                // With the path A, B, C and B named as a parent of C, C and B are marked, while A
                // only descends from the cycle and is left for CheckParent.
                for (std::size_t k = path.size(); k-- > 0;) {
                    onCycle[path[k]] = 1;
                    if (path[k] == next) break;
                }
            } else if (state[next] == kUnseen) {
                state[next] = kOnPath;
                path.push_back(next);
                stack.push_back({next, parentsOf(next)});
            }
        }
    }
    // Refusals wait until the walk is over, so the usable flags that parentsOf reads stay the same
    // throughout.
    for (std::size_t k = 0; k < candidates.size(); ++k)
        if (onCycle[k])
            Reject(candidates[k], "individual " + candidates[k].member.id +
                                      " is its own ancestor (a cycle of parenthood)");
}

// Checks that a named parent has a usable line in the child's family and the sex its role asks.
void CheckParent(Candidate& child, const std::string& parent, const char* role, int wrongSex,
                 const std::vector<Candidate>& candidates,
                 const std::map<std::string, std::size_t>& at, const std::vector<char>& ownLineOk) {
    if (parent.empty()) return;
    const auto found = at.find(parent);
    if (found == at.end()) {
        Reject(child, std::string(role) + " " + parent + " has no line of its own");
        return;
    }
    const Candidate& p = candidates[found->second];
    // Asks the saved flags and not p.usable, which may have changed already in the loop that calls
    // this.
    if (!ownLineOk[found->second]) {
        Reject(child, std::string(role) + " " + parent + " has no usable line (line " +
                          std::to_string(p.member.line) + ")");
    } else if (p.member.family != child.member.family) {
        Reject(child, std::string(role) + " " + parent + " is in family " + p.member.family +
                          ", not " + child.member.family);
    } else if (p.member.sex == wrongSex) {
        Reject(child, std::string(role) + " " + parent + " has sex code " +
                          std::to_string(wrongSex) + " on line " + std::to_string(p.member.line));
    }
}

// Rejects c for an ID that cannot be a sample of this pedigree (0, listed before, not in the
// sample list) or for parents that cannot be its own (itself, one person as both).
void CheckIdentity(Candidate& c, const std::vector<Candidate>& candidates,
                   const std::map<std::string, std::size_t>& at,
                   const std::set<std::string>& sampleIds) {
    // Expects that c is not in the map yet, so that a hit means an earlier line and not c itself.
    const std::string& id = c.member.id;
    if (id == "0")
        Reject(c, "individual ID 0 stands for an unknown parent");
    else if (at.count(id) != 0)
        Reject(c, "individual " + id + " is already listed on line " +
                      std::to_string(candidates[at.at(id)].member.line));
    else if (sampleIds.count(id) == 0)
        Reject(c, "individual " + id + " is not in the sample list");
    // These tests run whatever the chain above found, but Reject ignores them when the line
    // already has a reason.
    if (c.member.father == id || c.member.mother == id)
        Reject(c, "individual " + id + " is named as its own parent");
    if (!c.member.father.empty() && c.member.father == c.member.mother)
        Reject(c, "father and mother are both " + c.member.father);
}

}  // namespace

Pedigree ReadPedigree(const std::string& path, const std::set<std::string>& sampleIds) {
    LineScanner lines;
    if (!lines.open(path)) throw InputError("Pedigree file " + path + " could not be opened");
    std::vector<Candidate> candidates;
    std::map<std::string, std::size_t> at;  // individual -> its first line's candidate
    std::string_view line;
    std::vector<std::string_view> words;
    while (lines.next(line)) {
        SplitWords(line, words);
        if (words.empty() || words[0].starts_with('#')) continue;
        Candidate c;
        // Set before the first check, since the message of a refused line needs it.
        c.member.line = lines.lineNumber();
        if (words.size() < kColumns) {
            Reject(c, "expected " + std::to_string(kColumns) +
                          " columns (family, individual, father, mother, sex, phenotype), found " +
                          std::to_string(words.size()));
            candidates.push_back(c);
            continue;
        }
        c.member.family = words[0];
        c.member.id = words[1];
        c.member.father = ParentOf(words[2]);
        c.member.mother = ParentOf(words[3]);
        const std::string_view sex = words[4];
        if (sex == "0" || sex == "1" || sex == "2")
            c.member.sex = sex[0] - '0';
        else
            Reject(c,
                   "sex code " + QuoteToken(sex) + " is not 0 (unknown), 1 (male) or 2 (female)");
        CheckIdentity(c, candidates, at, sampleIds);
        const std::string& id = c.member.id;
        // Refused lines are entered too, so a later line with the same ID is still a duplicate and
        // a child naming this ID is told which line is unusable. The current size is the index the
        // candidate gets from the push that follows.
        if (id != "0" && at.count(id) == 0) at.emplace(id, candidates.size());
        candidates.push_back(c);
    }

    RejectCycles(candidates, at);
    // Copied after the cycle check and before any parent check, so the outcome does not depend on
    // the order of lines. If P names a parent without a line, P is refused, but P's child C still
    // finds P's flag set.
    std::vector<char> ownLineOk(candidates.size());
    for (std::size_t k = 0; k < candidates.size(); ++k) ownLineOk[k] = candidates[k].usable;
    for (Candidate& c : candidates) {
        // The number is the sex code that rules the role out: 2 for a father, 1 for a mother. A
        // parent coded 0 passes in either role.
        CheckParent(c, c.member.father, "father", 2, candidates, at, ownLineOk);
        CheckParent(c, c.member.mother, "mother", 1, candidates, at, ownLineOk);
    }

    Pedigree pedigree;
    for (const Candidate& c : candidates) {
        if (c.usable)
            pedigree.members.push_back(c.member);
        else
            pedigree.problems.push_back(path + ":" + std::to_string(c.member.line) + ": " +
                                        c.reason);
    }
    return pedigree;
}

}  // namespace arraycnv
