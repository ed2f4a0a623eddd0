// Shapes and checks shared by the tests of the OpenCASCADE library.
#pragma once

#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>
#include <functional>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibPlatform/TextConv.h"

namespace OCCTEST {

inline double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, Standard_False, Standard_False);
  return props.Mass();
}

inline double Area(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props, Standard_False);
  return props.Mass();
}

// What a call threw, as one text: "assert:<expression>", "error:<message>" (OccHelper::Error),
// "occ:<type>" (an OpenCASCADE failure), "other", or "" when it returned.
inline std::string Thrown(const std::function<void()>& call) {
  try {
    call();
    return "";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    const std::wstring text(e.GetMessage().View());
    const size_t from = text.find(L"Expression=[");
    const size_t to = text.find(L']', from);
    return "assert:" + (from == std::wstring::npos ? std::string("?")
                                                   : PLATFORM::WideToUtf8(text.substr(from + 12, to - from - 12)));
  } catch (const LIBOPENCASCADE::OccHelper::Error& e) {
    return "error:" + PLATFORM::WideToUtf8(e.m_msg.View());
  } catch (const Standard_Failure& e) {
    return std::string("occ:") + e.DynamicType()->Name();
  } catch (...) {
    return "other";
  }
}

}  // namespace OCCTEST
