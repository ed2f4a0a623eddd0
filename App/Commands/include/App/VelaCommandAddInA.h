// The base of the commands that add-ins bring: an add-in command builds its query chain in its constructor with
// itself as owner, carries out GetFirstQuery, OnCancel and QueryEnd, and deletes its chain in its destructor.
#pragma once

#include "App/VelaCommandIF.h"
#include "App/VelaExport.h"

class VELA_EXPORT VelaCommandAddInA : public VelaCommandIF {
 public:
  VelaCommandAddInA();
  VelaCommandAddInA(const VelaCommandAddInA& other);
  VelaCommandAddInA& operator=(const VelaCommandAddInA& other);
  ~VelaCommandAddInA() override;
};
