// The general table of doubles: entries, archive form with its dimensions, dump and property set.
#include "Lib3d/Ge3d/Matrix.h"

#include <limits>

#include "Lib3d/Base/Assert.h"
#include "SquareMatrix.h"

namespace GE3D {

Matrix::Matrix(std::uint64_t iRow, std::uint64_t iCol, std::vector<double> values) : m_iRow(iRow), m_iCol(iCol) {
  // The first test keeps the product below from wrapping around.
  GE3D_ASSERT(iCol == 0 || iRow <= values.size() / iCol);
  GE3D_ASSERT(values.size() == iRow * iCol);
  m_entries = std::move(values);
}

Matrix::Matrix(CArchive& ar) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

double Matrix::GetEntry(std::int64_t iRow, std::int64_t iCol) const {
  const bool outside =
      iRow < 0 || iCol < 0 || static_cast<std::uint64_t>(iRow) >= m_iRow || static_cast<std::uint64_t>(iCol) >= m_iCol;
  if (outside) [[unlikely]]
    GE3D_ASSERT_AT(false, L"!(iRow < 0 || iCol < 0 || iRow >= m_iRow || iCol >= m_iCol)", L"", __func__);
  return m_entries[static_cast<std::size_t>(m_iCol * static_cast<std::uint64_t>(iRow)) +
                   static_cast<std::size_t>(iCol)];
}

Matrix* Matrix::Copy() const {
  auto* copy = new Matrix();
  *copy = *this;
  return copy;
}

CString Matrix::Debug() const {
  CString text;
  text.Format(L"Matrix[%d] start\n", GetDebugId(this));
  for (std::uint64_t i = 0; i < m_iRow; ++i) {
    for (std::uint64_t j = 0; j < m_iCol; ++j) {
      text += GetIndentStr(1);
      text.AppendFormat(L"[%d][%d]=%f\n", i, j, m_entries[static_cast<std::size_t>(m_iCol * i + j)]);
    }
  }
  return text;
}

void Matrix::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  if (ar.IsStoring()) {
    ar << m_iRow << m_iCol;
    for (const double value : m_entries) ar << value;
    return;
  }
  std::uint64_t iRow = 0;
  std::uint64_t iCol = 0;
  ar >> iRow >> iCol;
  // The dimensions come from the data: check that the archive really holds that many entries before
  // anything is allocated, so that a damaged count gives an end-of-file error and not a huge allocation.
  if (iCol != 0 && iRow > std::numeric_limits<std::uint64_t>::max() / 8 / iCol)
    throw CArchiveException(CArchiveException::endOfFile);
  const std::uint64_t count = iRow * iCol;
  ar.CheckAvailable(count * 8);
  std::vector<double> entries(static_cast<std::size_t>(count));
  for (double& value : entries) ar >> value;
  m_iRow = iRow;
  m_iCol = iCol;
  m_entries.swap(entries);
}

PSET::PropertySet* Matrix::GetPset() const {
  return SQUARE::NewEntrySet(GetPsetName<Matrix>(), m_iRow, m_iCol, [this](std::uint64_t r, std::uint64_t c) {
    return GetEntry(static_cast<std::int64_t>(r), static_cast<std::int64_t>(c));
  });
}

}  // namespace GE3D
