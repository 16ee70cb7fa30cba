/*
 * Defines the four shared strings; each starts empty.
 */
#include "app/constant.h"

namespace melvanto {

std::string CurrentSongId;
std::string CurrentBillType;
std::string CurrentRate;
std::string CurrentType;

} // namespace melvanto
