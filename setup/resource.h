// Resource and control ids of the installer. Control ids carry the control's name after IDC_, so a
// test can find a control by name in this file.
#pragma once

#define IDD_SETUP 100

// Frame
#define IDC_Panel2 1000
#define IDC_lbTitle 1001
#define IDC_lbDescription 1002
#define IDC_Image2 1003
#define IDC_Bevel2 1004
#define IDC_Notebook 1005
#define IDC_Bevel1 1006
#define IDC_Link 1007
#define IDC_btnBack 1008
#define IDC_btnNext 1009
#define IDC_btnCancel 1010

// License page
#define IDC_Label2 1100
#define IDC_edLicense 1101
#define IDC_rbAccept 1102
#define IDC_rbNotAccept 1103

// Directory page
#define IDC_Label1 1200
#define IDC_Image1 1201
#define IDC_edDirectory 1202
#define IDC_btnBrowse 1203

// Progress page
#define IDC_ProgressBar 1300

// Readme page
#define IDC_Label3 1400
#define IDC_edReadme 1401

// Finished page
#define IDC_Label4 1500
