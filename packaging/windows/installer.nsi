; The Windows installer: orvanta.exe for the current user, a Start-menu entry, the channel-list
; files opening in Orvanta, and an uninstaller. makensis gets VERSION, EXE, README, ICON and OUTFILE.
Unicode true
; A 64-bit installer for a 64-bit program (and one that Wine's 64-bit loader runs in the tests).
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

Name "Orvanta ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Orvanta"
Icon "${ICON}"
UninstallIcon "${ICON}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanta"
!define PROG_ID "Orvanta.ChannelList"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Orvanta"
  SetOutPath "$INSTDIR"
  File "/oname=orvanta.exe" "${EXE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Orvanta.lnk" "$INSTDIR\orvanta.exe"

  WriteRegStr HKCU "Software\Classes\${PROG_ID}" "" "Velmora channel list"
  WriteRegStr HKCU "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\orvanta.exe,0"
  WriteRegStr HKCU "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\orvanta.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\.chl" "" "${PROG_ID}"
  ; .bin files are many things: Orvanta opens them when nothing else does, and is offered beside the rest.
  WriteRegStr HKCU "Software\Classes\.bin\OpenWithProgids" "${PROG_ID}" ""
  ReadRegStr $0 HKCR ".bin" ""
  StrCmp $0 "" 0 +2
  WriteRegStr HKCU "Software\Classes\.bin" "" "${PROG_ID}"
  WriteRegStr HKCU "Software\Classes\.nsvc" "" "${PROG_ID}"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Orvanta"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Velmora"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvanta.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; Explorer reads the new associations at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\orvanta.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Orvanta.lnk"
  ; Only what points at Orvanta: another program may have taken .chl since.
  ReadRegStr $0 HKCU "Software\Classes\.chl" ""
  StrCmp $0 "${PROG_ID}" 0 +2
  DeleteRegValue HKCU "Software\Classes\.chl" ""
  ReadRegStr $0 HKCU "Software\Classes\.nsvc" ""
  StrCmp $0 "${PROG_ID}" 0 +2
  DeleteRegValue HKCU "Software\Classes\.nsvc" ""
  ReadRegStr $0 HKCU "Software\Classes\.bin" ""
  StrCmp $0 "${PROG_ID}" 0 +2
  DeleteRegValue HKCU "Software\Classes\.bin" ""
  DeleteRegValue HKCU "Software\Classes\.bin\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey HKCU "Software\Classes\${PROG_ID}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
