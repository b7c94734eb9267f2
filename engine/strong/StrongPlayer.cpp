// The strong player: its searcher, kept from move to move.
#include "StrongPlayer.h"

#include "StrongSearch.h"

namespace tarnvik {

TStrongPlayer::TStrongPlayer(int hashMegabytes) : Searcher(std::make_unique<strong::TStrongSearcher>(hashMegabytes)) {}
// Defined here because deleting the searcher through its unique_ptr needs the complete
// TStrongSearcher from StrongSearch.h. The header only forward-declares that class, so an inline
// destructor there would not compile in files lacking the definition.
TStrongPlayer::~TStrongPlayer() = default;

void TStrongPlayer::NewGame() { Searcher->Clear(); }

void TStrongPlayer::SetHashMegabytes(int megabytes) { Searcher->Table.Resize(static_cast<std::size_t>(megabytes)); }

TStrongResult TStrongPlayer::Think(const TCBoard& position, const TStrongLimits& limits,
                                   const TStrongOptions& options) {
    return Searcher->Think(position, limits, options);
}

}  // namespace tarnvik
