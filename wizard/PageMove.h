#pragma once

namespace velmoran {

// Where Next or Back leads from a page: the neighbouring page in sheet order, nowhere (the
// page showed why, or the user declined), or the page built from a dialog template.
class PageMove {
public:
    static constexpr PageMove neighbour() { return PageMove(Kind::Neighbour, 0); }
    static constexpr PageMove stay() { return PageMove(Kind::Stay, 0); }
    static constexpr PageMove to(int templateId) { return PageMove(Kind::Template, templateId); }

    constexpr bool staying() const { return kind_ == Kind::Stay; }
    constexpr bool toNeighbour() const { return kind_ == Kind::Neighbour; }
    // The dialog template of the page to go to; only for a move made by to().
    constexpr int templateId() const { return templateId_; }

    constexpr bool operator==(const PageMove&) const = default;

private:
    enum class Kind { Neighbour, Stay, Template };
    constexpr PageMove(Kind kind, int templateId) : kind_(kind), templateId_(templateId) {}

    Kind kind_;
    int templateId_;
};

} // namespace velmoran
