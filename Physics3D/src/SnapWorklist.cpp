// The passes of the snap solver without the full scan: a mate's candidates
// change only when a frame on the way from one of its connectors up to its
// common ancestor is fixed, so a pass looks only at the mates that such a
// fix touched since they were last looked at. Mates are taken by position,
// so within a pass a mate touched by an earlier mate is looked at in the same
// pass and one touched by a later mate in the next, as the full scan would
// find them; the others would give what they gave before. The mates that
// hold a force candidate are kept by position, so the force step takes the
// first of them as the full scan does. Every mate is looked at once, and
// again once per fixed frame on its way: linear in the size of the system.
#include "Snap.h"

#include <set>
#include <unordered_map>

void Snap::runWorklist(const std::vector<ApplicableMate>& applicable) {
    // The mates whose candidates a fix of each frame may change.
    std::unordered_map<const SnapFrame*, std::vector<size_t>> watchers;
    for (size_t i = 0; i < applicable.size(); ++i) {
        const ApplicableMate& am = applicable[i];
        for (const auto* frame : {&am.firstFrame, &am.secondFrame}) {
            // The frames that search walks.
            for (std::shared_ptr<SnapFrame> f = *frame; f; f = f->getParent()) {
                if (!f->getParent() || f == am.snapMate->common_ancestor)
                    break;
                watchers[f.get()].push_back(i);
            }
        }
    }

    std::set<size_t> pending, next, withCandidate;
    for (size_t i = 0; i < applicable.size(); ++i)
        pending.insert(i);
    // Every mate that the fix of `frame` may touch, in this pass when it
    // comes after `cursor`, else in the next.
    auto touch = [&](const SnapFrame* frame, size_t cursor, bool inPass) {
        auto found = watchers.find(frame);
        if (found == watchers.end())
            return;
        for (size_t i : found->second) {
            if (!applicable[i].snapMate->is_used)
                (inPass && i <= cursor ? next : pending).insert(i);
        }
    };

    for (;;) {
        // Passes, until one applies nothing.
        while (!pending.empty()) {
            while (!pending.empty()) {
                size_t i = *pending.begin();
                pending.erase(pending.begin());
                const ApplicableMate& am = applicable[i];
                if (am.snapMate->is_used)
                    continue;
                SnapFrame* placed = examine(am, false);
                if (am.snapMate->force_candidate)
                    withCandidate.insert(i);
                else
                    withCandidate.erase(i);
                if (placed)
                    touch(placed, i, true);
            }
            pending.swap(next);
        }
        // Fix the nearest free frame of the first mate that still has one.
        if (withCandidate.empty())
            return;
        std::shared_ptr<SnapFrame> candidate = applicable[*withCandidate.begin()].snapMate->force_candidate;
        force(candidate);
        touch(candidate.get(), 0, false);
    }
}
