// Exchange-file text of whole instances.
#include "InstanceWriter.h"

#include "LibSdai/InstMgr.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "RealText.h"
#include "ValueCodec.h"

namespace SDAI {

namespace {

void WriteAttributes(std::string& out, const STEPattribute* begin, const STEPattribute* end, WriteState* ws) {
  // The instances referred to are read for their ids and marks: ask for them all before the first is needed.
  for (const STEPattribute* a = begin; a != end; ++a) {
    if (a->Kind() == ValueKind::Entity && a->Cell().instance != nullptr) __builtin_prefetch(a->Cell().instance);
  }
  out.push_back('(');
  for (const STEPattribute* a = begin; a != end; ++a) {
    if (a != begin) out.push_back(',');
    if (a->IsDerived() && a->is_null())
      out.push_back('*');
    else
      WriteValue(out, a->Kind(), a->Cell(), ws);
  }
  out.push_back(')');
}

// Whether a reference in the raw parameters of an unknown entity is cut: its instance is missing or marked.
bool RawRefIsCut(const RawValue& v, WriteState* ws, const InstMgr* instances) {
  if (ws == nullptr || instances == nullptr) return false;
  const SDAI_Application_instance* target = instances->FindFileId(static_cast<std::int64_t>(v.ref));
  if (target != nullptr && !target->IsDeleted()) return false;
  ++ws->cutReferences;
  return true;
}

void WriteRaw(std::string& out, const RawValue& v, WriteState* ws, const InstMgr* instances) {
  switch (v.kind) {
    case RawKind::Ref:
      if (RawRefIsCut(v, ws, instances)) {
        out.push_back('$');
      } else {
        out.push_back('#');
        WriteInteger(out, static_cast<std::int64_t>(v.ref));
      }
      return;
    case RawKind::List: {
      out.push_back('(');
      bool first = true;
      for (std::uint32_t i = 0; i < v.size; ++i) {
        if (v[i].kind == RawKind::Ref && RawRefIsCut(v[i], ws, instances)) continue;
        if (!first) out.push_back(',');
        first = false;
        WriteRaw(out, v[i], ws, instances);
      }
      out.push_back(')');
      return;
    }
    case RawKind::Typed:
      WriteUpper(out, v.Text());
      out.push_back('(');
      WriteRaw(out, v.Inner(), ws, instances);
      out.push_back(')');
      return;
    case RawKind::String:
      WriteStringValue(out, v.Text());
      return;
    default:
      AppendRawValue(out, v);
      return;
  }
}

// The parameters of an instance: their places count, so a reference that is cut stands as "$" (in a list value
// below them it is left out).
void WriteRawParams(std::string& out, const RawValue& params, WriteState* ws, const InstMgr* instances) {
  out.push_back('(');
  for (std::uint32_t i = 0; i < params.size; ++i) {
    if (i != 0) out.push_back(',');
    WriteRaw(out, params[i], ws, instances);
  }
  out.push_back(')');
}

void WriteBody(std::string& out, const SDAI_Application_instance& inst, WriteState* ws, const InstMgr* instances) {
  if (const OpaqueRecord* r = inst.Opaque()) {
    if (r->name.empty()) {
      // A complex instance with a part the schema does not know.
      out.push_back('(');
      for (std::uint32_t i = 0; i < r->params.size; ++i) {
        WriteUpper(out, r->params[i].Text());
        WriteRawParams(out, r->params[i].Inner(), ws, instances);
      }
      out.push_back(')');
    } else {
      WriteUpper(out, r->name);
      WriteRawParams(out, r->params, ws, instances);
    }
    return;
  }
  const STEPattribute* attrs = inst.attributes.begin();
  if (const ComplexLayout* c = inst.Complex()) {
    out.push_back('(');
    std::uint32_t first = 0;
    for (std::size_t k = 0; k < c->parts.size(); ++k) {
      out.append(c->parts[k]->UpperName());
      WriteAttributes(out, attrs + first, attrs + c->partEnds[k], ws);
      first = c->partEnds[k];
    }
    out.push_back(')');
    return;
  }
  out.append(inst.eDesc != nullptr ? std::string_view(inst.eDesc->UpperName()) : std::string_view("UNKNOWN"));
  WriteAttributes(out, inst.attributes.begin(), inst.attributes.end(), ws);
  if (const RawValue* extra = inst.ExtraParameters()) {
    out.pop_back();  // the ')' of the attributes
    for (std::uint32_t i = 0; i < extra->size; ++i) {
      if (!out.empty() && out.back() != '(') out.push_back(',');
      WriteRaw(out, (*extra)[i], ws, instances);
    }
    out.push_back(')');
  }
}

}  // namespace

void WriteInstance(std::string& out, const SDAI_Application_instance& inst, WriteState* ws, const InstMgr* instances) {
  out.push_back('#');
  WriteInteger(out, inst.StepFileId());
  out.push_back('=');
  WriteBody(out, inst, ws, instances);
  out.push_back(';');
}

void WriteHeaderInstance(std::string& out, const SDAI_Application_instance& inst, WriteState* ws) {
  WriteBody(out, inst, ws, nullptr);
  out.push_back(';');
}

}  // namespace SDAI
