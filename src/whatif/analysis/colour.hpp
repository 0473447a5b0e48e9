#pragma once
// A colour as the pictures draw it: red, green and blue, each from 0 to 1. Here below
// the pictures, since the leases' vocabulary gives each lease its colour.

namespace acrewise::whatif {

struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
};

}  // namespace acrewise::whatif
