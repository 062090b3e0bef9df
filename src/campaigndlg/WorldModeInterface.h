// What the campaign dialogs that stand on the campaign map (m_pWorldMode) may ask of it. The map
// screen's folder lies above the dialogs', so they hold it through this interface: its campaign,
// its map scene and size, the campaign's influence map and path table, the queue of dialogs
// waiting to be shown, and opening a dialog.
#pragma once

#include <cstdint>

#include "foundation/geometry/Point2i.h"

class CCampaignData;
class CDDDialog;
class CDDDialogList;
class CNation;
class CPerson;
class CPathMapInformation;
class CScene;
class CWrldInfluenceMap;
struct SRebellionRecord;

class CWorldModeInterface {
 public:
  virtual ~CWorldModeInterface() = default;

  // The campaign played on the map; null without one.
  virtual CCampaignData* GetCampaignData() const = 0;
  // The map's scrolling scene and the size of the map picture (field pixels).
  virtual CScene* GetMapScene() const = 0;
  virtual CPoint2i GetMapSize() const = 0;
  // The campaign's influence map and land path table; null without a campaign.
  virtual CWrldInfluenceMap* GetInfluenceMap() const = 0;
  virtual CPathMapInformation* GetPathTable() const = 0;
  // Dialogs waiting to be shown one after another (the map owns them).
  virtual CDDDialogList& GetPendingDialogs() = 0;
  // Shows the dialog now, or queues it first when another dialog is open.
  virtual void OpenDialog(CDDDialog* pDialog) = 0;
  // The colour of the nation's territory on the map; 0 when the nation has none.
  virtual uint32_t GetNationMapColour(int32_t) const { return 0; }
  // Leaves the map for the screen of the mode id (the campaign's end); nothing without a map.
  virtual void LeaveWorldMode(int32_t /*nMode*/, bool /*bEndCode*/) {}
  // The person founds a nation of his own and rules it; the map also shows its notice. Without
  // a map the campaign alone founds it. Null when no nation was founded.
  virtual CNation* CreateNewNationWithRuler(CPerson* pRuler, const SRebellionRecord& record);
};
