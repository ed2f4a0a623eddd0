// The display settings: colours, widths and switches of the views, the projection of new views, keys, the user
// coordinate system, snap, polar angles, timers, navigation rates, grid and selection. Each section reads its
// values from the settings store when built and writes them back when destroyed; the values that have system
// variables follow them through ReadSysVal.
//
// Stored values that would hang, abort or overflow the engine (a negative step count, a zero timer interval, a
// polar step outside (0, 2 pi), a broken normal tolerance, a user coordinate system that is no orthonormal
// placement, a number that does not fit its type) read as their defaults, with a settings warning.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Util/Color.h"
#include "Lib3d/Util/ColorUtils.h"
#include "Lib3d/Util/RegHelper.h"

namespace GL3D {

class Config {
 public:
  class SystemConfig {  // "GLCONFIG_SsytemConfig"
   public:
    SystemConfig();
    virtual ~SystemConfig();
    UTIL::RegHelper m_reg;
    bool m_bKeydownFunc[4];  // arrow keys pan, Ctrl+arrows rotate, Shift+arrows zoom, view-direction letters
  };

  class UCSConfig {  // "GLCONFIG_UCSConfig"
   public:
    UCSConfig();
    virtual ~UCSConfig();
    UTIL::RegHelper m_reg;
    GE3D::Matrix3d m_matUCS;  // the user coordinate system
  };

  struct MarkerConfig {  // "GLCONFIG_MarkerConfig"
    MarkerConfig();
    ~MarkerConfig();
    UTIL::RegHelper m_reg;
    DRAWING::ColorUtils m_colorUtils;
    DRAWING::Color m_ColorMarkers[17];  // marker colour of each snap kind
    DRAWING::Color m_ColorString;
    DRAWING::Color m_ColorOTrackPointString;
    DRAWING::Color m_ColorGuideLine;
    std::uint64_t m_MarkerBBoxSize;  // pixels
    std::uint64_t m_MarkerWidth;     // pixels
    std::uint64_t m_GuideLineWidth;  // pixels
    GE3D::Point2d m_StringPt;        // caption offset from the snap point, pixels
  };

  struct PolarConfig {  // "GLCONFIG_PolarConfig"
    PolarConfig();
    ~PolarConfig();
    void WriteValues();  // every value of the section, as its end writes them
    UTIL::RegHelper m_reg;
    double m_angle;                    // radians, in (0, 2 pi)
    std::vector<double> m_userAngles;  // radians
  };

  struct SnapConfig {     // "GLCONFIG_SnapConfig"
    struct TimerConfig {  // "GL_SnapConfig_TimerConfig"
      TimerConfig();
      ~TimerConfig();
      UTIL::RegHelper m_reg;
      std::int64_t m_evenErapse;  // milliseconds, at least 1
    };
    SnapConfig();
    ~SnapConfig();
    UTIL::RegHelper m_reg;
    bool m_bSnaps[17];         // one per snap kind
    bool m_bSnapFuncs[3];      // object snap, polar tracking, object tracking
    std::uint64_t m_SnapDist;  // pixels
    double m_tolOnUcs;
    double m_maxFarLengthUcsPlane;
    MarkerConfig* m_pMarker;
    PolarConfig* m_pPolar;
    TimerConfig* m_pTimer;
  };

  struct GridConfig {  // "GLCONFIG_GridConfig"
    GridConfig();
    ~GridConfig();
    UTIL::RegHelper m_reg;
    bool m_bDisplay;
    DRAWING::Color m_ColorLine;
    DRAWING::Color m_ColorFace;
    double m_LineWidth1;
    double m_LineWidth2;
    std::int64_t m_BoldCnt;
    double m_Width;
    double m_Height;
    double m_minWidthInViewPort;
    std::vector<double> m_GridCellTbl;
  };

  class ViewTol {  // "GLCONFIG_GlViewTol"
   public:
    ViewTol();
    virtual ~ViewTol();
    UTIL::RegHelper m_reg;
    int m_nearInViewPortPix;  // pixels within which the cursor is on a view-port border
  };

  struct ViewConfig {     // "GLCONFIG_ViewConfig"
    struct TimerConfig {  // "GL_ViewConfig_TimerConfig"
      TimerConfig();
      ~TimerConfig();
      UTIL::RegHelper m_reg;
      std::int64_t m_evenErapse;  // milliseconds of one animation step, at least 1
      std::int64_t m_evenCnt;     // animation steps, not negative
    };
    // The view colours by index.
    enum ColorIndex : int {
      kBackground = 0,
      kSelectedShell = 6,
      kSelectedBeam = 7,
      kRubberbandRectLeft = 8,
      kRubberbandRectRight = 9,
      kPreSelect = 11,
      kRubberband = 12,
      kViewPortEdge = 13,
      kViewPortEdgeCurrent = 14,
      kDefaultMeshLine = 15,
      kDefaultMeshFace = 16,
    };
    // The display switches by index.
    enum DisplayIndex : int {
      kDisplaySelectionHandleRotation = 1,
      kDisplayAnimation = 2,
      kDisplayAxis = 3,
      kDisplayCenterMarks = 4,
      kDisplayViewportOutLine = 5,
      kDisplayOpenGLInfo = 6,
      kDisplayCappingFaces = 7,
      kDisplayCappingEdges = 8,
    };
    ViewConfig();
    ~ViewConfig();
    UTIL::RegHelper m_reg;
    DRAWING::ColorUtils m_colorUtils;
    int m_PROJ_;  // projection of a new view port: 0 perspective, 1 orthographic
    DRAWING::Color m_Color[17];
    float m_LineWidth[3];  // centre axis, (unused), rubber bands and selection rectangles
    bool m_Displays[9];
    wchar_t m_ShortCuts[9];  // key letters of the view directions 0 to 8
    ViewTol m_viewTol;
    TimerConfig* m_pTimer;
  };

  struct IsomeConfig {  // "GLCONFIG_IsomeConfig"
    IsomeConfig();
    ~IsomeConfig();
    UTIL::RegHelper m_reg;
    double m_zoom_rate;  // wheel factor of orthographic views
    double m_rot_rate;   // degrees per pixel of mouse rotation
  };

  struct ParseConfig {  // "GLCONFIG_ParseConfig"
    ParseConfig();
    ~ParseConfig();
    UTIL::RegHelper m_reg;
    double m_zoom_step_length;
    double m_rot_rate;
  };

  struct SelectionConfig {  // "GLCONFIG_SelectionConfig"
    class PickConfig {      // "GLCONFIG_SelectionConfig_PickConfig": no values
     public:
      PickConfig();
      virtual ~PickConfig();
      UTIL::RegHelper m_reg;
    };
    class RectConfig {  // "GLCONFIG_SelectionConfig_RectConfig"
     public:
      class NormalTol {  // "GLCONFIG_SelectionConfig_RectConfig_NormalTol"; -1 <= start < end < 1
       public:
        NormalTol();
        virtual ~NormalTol();
        UTIL::RegHelper m_reg;
        bool m_buse;
        double m_start;
        double m_end;
      };
      RectConfig();
      virtual ~RectConfig();
      UTIL::RegHelper m_reg;
      bool m_bCheckColorPick;
      NormalTol* m_pNormalTol;
    };
    SelectionConfig();
    ~SelectionConfig();
    UTIL::RegHelper m_reg;
    bool m_bSelectableLine;
    bool m_bSelectableFace;
    bool m_bSelectablePoint;
    PickConfig* m_pPick;
    RectConfig* m_pRect;
  };

  // Builds the sections in order; each reads its values (missing ones take their defaults).
  Config();
  // Destroys the sections in the same order; each writes its values back (nothing while all settings are
  // being cleared).
  virtual ~Config();
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  // Refreshes the process-wide instance from the system variables. The view engine calls it every frame.
  static void ReadSysVal();
  // The same refresh of this instance. From the first refresh on, the values that follow system variables are no
  // change of this process's to the settings file: the end keeps what is stored under their keys.
  void ReadSysValInto();

  // Replaces values[i] by the real stored under key followed by i, values[i] being the default. Asserts
  // "vals.size() == cnt".
  static void Read(UTIL::RegHelper& reg, const CString& key, std::vector<double>& values, unsigned cnt);

  SystemConfig* m_pSystem;
  UCSConfig* m_pUCS;
  SnapConfig* m_pSnap;
  GridConfig* m_pGrid;
  ViewConfig* m_pView;
  IsomeConfig* m_pIsome;
  ParseConfig* m_pParse;
  SelectionConfig* m_pSelection;

 private:
  void NoteFollowedValues();
  bool m_bFollowing = false;  // refreshed from the system variables at least once
};

}  // namespace GL3D
