/*
 * Converts bytes to kilobytes: to float first, then divided by 1024, rounded to five places.
 */
#include "cleaning/cleaning.h"
#include "text/rounding.h"

namespace sweep {

float Kilobytes(std::int64_t bytes) {
  const float size = static_cast<float>(bytes);
  return static_cast<float>(RoundPlaces(static_cast<double>(size) / 1024.0, 5));
}

}  // namespace sweep
