// A general table of doubles of any size, stored row by row; built from archives, copied and listed.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Ge3d/Object.h"

namespace GE3D {

class Matrix : public Object {
 public:
  // 0 rows and 0 columns.
  Matrix() = default;
  // iRow times iCol entries given row by row; asserts "values.size() == iRow * iCol".
  Matrix(std::uint64_t iRow, std::uint64_t iCol, std::vector<double> values);
  explicit Matrix(CArchive& ar);

  // Entry (iRow, iCol); asserts that it lies inside the table.
  double GetEntry(std::int64_t iRow, std::int64_t iCol) const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeMatrix; }
  Matrix* Copy() const override;
  PSET::PropertySet* GetPset() const override;

  std::uint64_t m_iRow = 0;
  std::uint64_t m_iCol = 0;
  std::vector<double> m_entries;  // entry (i, j) at index m_iCol * i + j
};

}  // namespace GE3D
