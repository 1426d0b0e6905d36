// One handler for each kind a std::variant may hold, for std::visit.
#pragma once

template <class... Handlers>
struct Visitor : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Visitor(Handlers...) -> Visitor<Handlers...>;
