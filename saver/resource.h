// Resource and control ids of the saver. Control ids carry the control's name after IDC_, so a
// test can find a control by name in this file.
#pragma once

#define IDI_SAVER 1
// Dialog template ids; IDD_PLAYLIST is the one PlaylistWindow::ShowModal runs.
#define IDD_CFGBOX 100
#define IDD_PANE 101
#define IDD_ABOUT 102
#define IDD_PLAYLIST 103
#define IDD_PHOTOFRAME 104

// Configuration box frame
#define IDC_CfgBox 999
// Control ids come in blocks of a hundred: the configuration frame from 1000, each tab page, the
// About window, the playlist editor and the photo-frame dialog in a block of its own, so no two
// blocks share an id.
#define IDC_BannerPlaceHolderPanel 1000
#define IDC_PanelWebBanner 1001
#define IDC_imgBanner 1002
#define IDC_ConfigControlsPanel 1003
#define IDC_PageControl 1004
#define IDC_btnAbout 1005
#define IDC_btnWebsite 1006
#define IDC_btnClose 1007
#define IDC_Link 1008
// The button in the configuration frame that opens the photo-frame dialog.
#define IDC_btnPhotoFrame 1009

// Tab sheets
#define IDC_tsGeneral 1100
#define IDC_tsPosition 1101
#define IDC_tsEffects 1102
#define IDC_tsSound 1103
#define IDC_tsBehavior 1104

// General
#define IDC_gbImageDuration 1200
#define IDC_lblDisplayEach 1201
#define IDC_edSeconds 1202
#define IDC_edSecondsSpin 1203
#define IDC_lblSeconds 1204
#define IDC_gbOrder 1205
#define IDC_rbSequential 1206
#define IDC_rbRandom 1207
#define IDC_rbMixed 1208
#define IDC_gbStartup 1209
#define IDC_cbDesktop 1210
#define IDC_cbResume 1211
#define IDC_cbStartAfresh 1212

// Position
#define IDC_gbSize 1300
#define IDC_rbSizeResize 1301
#define IDC_rbSizeResizeBig 1302
#define IDC_rbSizeStretch 1303
#define IDC_rbSizeNone 1304
#define IDC_lblKeepsAspect 1305
#define IDC_gbPosition 1306
#define IDC_rbPosCenter 1307
#define IDC_rbPosRandom 1308

// Effects
#define IDC_gbEffectSelection 1400
#define IDC_lbEffects 1401
#define IDC_btnSelectAll 1402
#define IDC_btnSelectNone 1403
#define IDC_pnlPreviewFrame 1404
#define IDC_ImgPreviewTrans 1405
#define IDC_gbEffectSpeed 1406
#define IDC_lblSmooth 1407
#define IDC_tbEffectSpeed 1408
#define IDC_lblFast 1409

// Sound
#define IDC_gbSoundGeneral 1500
#define IDC_cbMute 1501
#define IDC_gbPlaylist 1502
#define IDC_rbPlayBuiltIn 1503
#define IDC_rbPlayMyOwn 1504
#define IDC_btnPlaylistEditor 1505
#define IDC_cbLoop 1506
#define IDC_cbShuffle 1507
#define IDC_cbPlayOneRandom 1508

// Behavior
#define IDC_gbExitConditions 1600
#define IDC_cbExitMouseMove 1601
#define IDC_cbExitMouseButton 1602
#define IDC_cbExitKeyboard 1603
#define IDC_cbExitEscape 1604
#define IDC_gbDualMonitor 1605
#define IDC_cbDisableDualMonitor 1606

// About window
#define IDC_imgIcon 1700
#define IDC_Title 1701
#define IDC_ScrollBox1 1702
#define IDC_Text 1703
#define IDC_AboutLink 1704
#define IDC_AboutBevel 1705
#define IDC_AboutClose 1706
#define IDC_AboutVersion 1707

// Playlist editor
#define IDC_PlaylistClose 1800
#define IDC_lbMelodies 1801
#define IDC_btnMelodyAdd 1802
#define IDC_btnMelodyDelete 1803
#define IDC_btnMelodyDelAll 1804
#define IDC_btnMelodyUp 1805
#define IDC_btnMelodyDown 1806
#define IDC_lblSoundPreview 1807
#define IDC_btnPlay 1808
#define IDC_btnStop 1809

// Photo frame dialog
#define IDC_cbDrift 1900
#define IDC_rbGentleDrift 1901
#define IDC_rbStrongDrift 1902
#define IDC_cbBlurFill 1903
#define IDC_cbPortraitPairs 1904
#define IDC_btnFrameDefaults 1905
#define IDC_btnFrameOK 1906
#define IDC_btnFrameCancel 1907
#define IDC_gbFrameMotion 1908
#define IDC_gbFrameLayout 1909
#define IDC_gbFramePower 1910
// Added after the group boxes of 1908 to 1910 and still inside the 1900 block.
#define IDC_cbHalfRateOnBattery 1911
