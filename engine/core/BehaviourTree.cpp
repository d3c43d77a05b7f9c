/*
 * Runs behaviour trees one tick at a time, on a clock of whole microseconds. The tree advances its
 * clock and passes a context down from the root; composites tick their children in order, and a
 * node that answers Continue is resumed on the next tick. The context's cursor carries the exact
 * end of a wait to the steps after it, and across a restart of the tree.
 */
#include "engine/core/BehaviourTree.h"

#include <algorithm>
#include <cmath>

namespace drift::BT {
namespace {

std::int64_t Micros(float seconds) {
    if (!(seconds > 0.0f)) return 0; // negative and NaN lengths wait for nothing
    // Rounding matters: 0.02f is slightly below 0.02 and would truncate to 19999 instead of 20000.
    return std::llround(static_cast<double>(seconds) * 1e6);
}

} // namespace

Status Node::Tick(TickContext& context) {
    const bool resumed = running_;
    const Status status = OnTick(context, resumed);
    running_ = status == Status::Continue;
    return status;
}

Composite::Composite(std::string label, std::vector<NodePtr> children)
    : Node(std::move(label)), children_(std::move(children)) {
    // Null children are dropped here, so the loops can call each child unchecked.
    std::erase(children_, nullptr);
}

void Composite::Reset() {
    Node::Reset();
    current_ = 0;
    for (const NodePtr& child : children_) child->Reset();
}

Status SequenceNode::OnTick(TickContext& context, bool resumed) {
    if (!resumed) current_ = 0;
    while (current_ < children_.size()) {
        const Status status = children_[current_]->Tick(context);
        // The position is left as it is, so the next tick returns to this child without repeating
        // the earlier ones.
        if (status == Status::Continue) return Status::Continue;
        if (status == Status::Failure) {
            current_ = 0;
            return Status::Failure;
        }
        ++current_;
    }
    current_ = 0;
    // A sequence without children also ends here and succeeds; an empty selector fails.
    return Status::Success;
}

Status SelectorNode::OnTick(TickContext& context, bool resumed) {
    if (!resumed) current_ = 0;
    while (current_ < children_.size()) {
        const Status status = children_[current_]->Tick(context);
        if (status == Status::Continue) return Status::Continue;
        if (status == Status::Success) {
            current_ = 0;
            return Status::Success;
        }
        ++current_;
    }
    current_ = 0;
    return Status::Failure;
}

Status ConditionNode::OnTick(TickContext&, bool) {
    return predicate_() ? Status::Success : Status::Failure;
}

Status ActionNode::OnTick(TickContext& context, bool resumed) {
    // An action whose owner is gone cannot be done.
    const Status status = action_ ? action_() : Status::Failure;
    // An action that took ticks to finish ends now; one that finished at once took no time.
    if (resumed && status != Status::Continue) {
        context.cursor = context.now;
        // Without a timed end, the tree restarts from its next tick, not from an earlier moment.
        context.timed = false;
    }
    return status;
}

WaitNode::WaitNode(std::string label, float seconds) : Node(std::move(label)), duration_(Micros(seconds)) {}

Status WaitNode::OnTick(TickContext& context, bool resumed) {
    // Starting at the cursor rather than at this tick stops lateness from adding up over
    // successive waits.
    if (!resumed) start_ = context.cursor;
    if (context.now - start_ < duration_) return Status::Continue;
    // With 0.02 s ticks, a 0.05 s wait begun at 0 ends in the tick at 60000 but sets the cursor to
    // 50000, where a following wait begins.
    context.cursor = start_ + duration_;
    context.timed = true;
    return Status::Success;
}

Status Tree::Tick(float dt) {
    if (!root_) return Status::Failure;
    // The first tick defines time zero, so its dt is ignored; a negative dt counts as zero.
    const std::int64_t step = ticks_ == 0 ? 0 : std::max<std::int64_t>(0, Micros(dt));
    now_ += step;
    ++ticks_;
    // If that wait ended the tree, the next tick at 80000 starts with the cursor at 50000, and the
    // repeated wait ends exactly at 100000.
    TickContext context{now_, restartAt_.value_or(now_), false};
    restartAt_.reset();
    const Status status = root_->Tick(context);
    // Carry the end of a final wait into the restart, but never more than a tick back: a loop
    // shorter than a tick runs once per tick and must not fall ever further behind.
    if (status != Status::Continue && context.timed) restartAt_ = std::max(context.cursor, now_ - step);
    return status;
}

void Tree::Reset() {
    if (root_) root_->Reset();
    // The clock and tick count go back together, so the next tick counts as the first again.
    now_ = 0;
    ticks_ = 0;
    restartAt_.reset();
}

NodePtr Sequence(std::vector<NodePtr> children) { return Sequence("sequence", std::move(children)); }
NodePtr Sequence(std::string label, std::vector<NodePtr> children) {
    return std::make_shared<SequenceNode>(std::move(label), std::move(children));
}
NodePtr Selector(std::vector<NodePtr> children) { return Selector("selector", std::move(children)); }
NodePtr Selector(std::string label, std::vector<NodePtr> children) {
    return std::make_shared<SelectorNode>(std::move(label), std::move(children));
}
NodePtr Wait(float seconds) { return Wait("wait", seconds); }
// A length of zero or less makes a wait that succeeds in the tick that starts it.
NodePtr Wait(std::string label, float seconds) { return std::make_shared<WaitNode>(std::move(label), seconds); }

} // namespace drift::BT
