#pragma once
// PlannedTag: a ProtgenTag that keeps the request plan the generic protocol
// works out for it, so that a read or write of a small value does not ask
// the tag and its memory type the same questions on every call. The tags of
// every ProtgenProtocol derive from it.
//
// Adds no slot: SelectItem (slot 15) only drops the plan before the tag's
// address changes. The address a parser sets (SetParsedAddress) comes before
// any plan.

#include <cstdint>
#include <string>
#include <utility>

#include "framework/RequestPlan.h"
#include "tags/ProtgenTag.h"

namespace tavo {

class PlannedTag : public ProtgenTag {
public:
    bool SelectItem(std::int32_t item) override {  // slot 15
        planned_ = false;
        return ProtgenTag::SelectItem(item);
    }

    // The plan kept by KeepPlan, or null when there is none yet or the
    // address changed since.
    const RequestPlan* Plan() const { return planned_ ? &plan_ : nullptr; }
    const RequestPlan& KeepPlan(const RequestPlan& plan) {
        plan_ = plan;
        planned_ = true;
        return plan_;
    }

protected:
    explicit PlannedTag(std::string specification) : ProtgenTag(std::move(specification)) {}
    PlannedTag(const PlannedTag&) = default;
    PlannedTag& operator=(const PlannedTag&) = default;
    ~PlannedTag() = default;

private:
    RequestPlan plan_;
    bool planned_ = false;
};

}  // namespace tavo
