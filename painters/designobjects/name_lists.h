// The entries of the three name tables, in the order in which they are built. SAME(X) is an entry whose text is X.
#pragma once

// clang-format off
#define KZ_TYPE_NAMES(SAME, NAMED) \
    NAMED(Integer, L"integer") NAMED(Long, L"long") NAMED(Real, L"real") NAMED(Double, L"double") \
    NAMED(Decimal, L"decimal") NAMED(String, L"string") NAMED(Boolean, L"boolean") NAMED(Any, L"any") \
    NAMED(UnsignedInteger, L"unsignedinteger") NAMED(UnsignedLong, L"unsignedlong") NAMED(Blob, L"blob") \
    NAMED(Date, L"date") NAMED(Time, L"time") NAMED(DateTime, L"datetime") NAMED(Character, L"character") \
    NAMED(ObjHandle, L"objhandle") NAMED(Array, L"(array)") NAMED(LongLong, L"longlong") NAMED(Byte, L"byte") \
    NAMED(Void, L"void") NAMED(Cursor, L"cursor") NAMED(DbProc, L"dbproc") NAMED(BasicType, L"basictype")

// The caller passes two macros, and each entry becomes a call of one of them. Nothing stands
// between the entries, so the macro passed in must bring its own comma or semicolon. SAME is not
// used here but stays a parameter, so that the three lists can be expanded in the same way.
// Qualifiers with a QN_ text and the words that serve as their values share this one table. An
// entry put in the middle moves those after it by one place: ScopeQualifier is second only while
// ArgumentType alone precedes it. Each line but the last must end in a backslash.
#define KZ_QUALIFIER_NAMES(SAME, NAMED) \
    NAMED(ArgumentType, L"QN_ArgumentType") NAMED(ScopeQualifier, L"QN_ScopeQualifier") \
    NAMED(AccessQualifier, L"QN_AccessQualifier") NAMED(AccessWriteModifier, L"QN_AccessWriteModifier") \
    NAMED(AccessReadModifier, L"QN_AccessReadModifier") NAMED(IsConstant, L"QN_IsConstant") \
    NAMED(IsIndirect, L"QN_IsIndirect") NAMED(IsInherited, L"QN_IsInherited") NAMED(RoutineType, L"QN_RoutineType") \
    NAMED(Library, L"QN_Library") NAMED(SystemLibrary, L"QN_SystemLibrary") NAMED(AliasFor, L"QN_AliasFor") \
    NAMED(IsPriorAlias, L"QN_IsPriorAlias") NAMED(PrototypeAttribute, L"QN_PrototypeAttribute") \
    NAMED(TemplateArgument, L"QN_TemplateArgument") NAMED(IsAutoInstantiate, L"QN_IsAutoInstantiate") \
    NAMED(DbIsDynamicDecl, L"QN_DbIsDynamicDecl") NAMED(KzNvo, L"kz_nvo") NAMED(IsSystemType, L"QN_IsSystemType") \
    NAMED(IsStructure, L"QN_IsStructure") NAMED(IsVisualType, L"QN_IsVisualType") NAMED(Local, L"local") \
    NAMED(Instance, L"instance") NAMED(Field, L"field") NAMED(Global, L"global") NAMED(Shared, L"shared") \
    NAMED(System, L"system") NAMED(External, L"external") NAMED(Public, L"public") NAMED(Protected, L"protected") \
    NAMED(Private, L"private") NAMED(SystemWrite, L"system_write") NAMED(ProtectedWrite, L"protected_write") \
    NAMED(PrivateWrite, L"private_write") NAMED(SystemRead, L"system_read") NAMED(ProtectedRead, L"protected_read") \
    NAMED(PrivateRead, L"private_read") NAMED(True, L"true") NAMED(False, L"false") NAMED(Yes, L"yes") \
    NAMED(No, L"no") NAMED(Function, L"function") NAMED(Event, L"event") NAMED(Subroutine, L"subroutine") \
    NAMED(Dll, L"dll") NAMED(SystemDll, L"system_dll") NAMED(RpcFunction, L"rpcfunction") \
    NAMED(Standard, L"standard") NAMED(Variable, L"variable") NAMED(This, L"this") NAMED(Parent, L"parent") \
    NAMED(ByValue, L"by_value") NAMED(ByReference, L"by_reference") NAMED(ReadOnly, L"readonly") \
    NAMED(Hidden, L"hidden")

// NAMED is needed where the text cannot be an identifier, as in Edit.Name, or differs from it in
// case, as in color. Identifiers must be unique but texts need not be: ColumnFormat and Format
// both have the text Format, so a search by text alone cannot tell them apart. The MaskChoices
// entries take their text from constants in rvrules, which must be declared where the list is
// expanded, as this header includes nothing. The property rules refer to entries by identifier, as
// in name::Item, so renaming one affects those tables, while changing only its text does not stop
// them compiling.
#define KZ_PROPERTY_NAMES(SAME, NAMED) \
    SAME(Tag) SAME(Visible) SAME(X) SAME(Y) SAME(Width) SAME(Height) SAME(TabOrder) SAME(TabSequence) SAME(DragIcon) \
    SAME(DragIcon_Divider) SAME(DragAuto) SAME(BringToTop) SAME(TextSize) SAME(Weight) SAME(FontCharSet) \
    SAME(FontPitch) SAME(FontFamily) SAME(FaceName) SAME(Italic) SAME(UnderLine) SAME(Pointer) SAME(TextColor) \
    SAME(BackColor) SAME(Enabled) SAME(Text) SAME(BorderStyle) SAME(Transparency) SAME(MenuName) SAME(WindowType) \
    SAME(WindowState) SAME(ToolbarVisible) SAME(ToolbarAlignment) SAME(ToolbarX) SAME(ToolbarY) SAME(ToolbarWidth) \
    SAME(ToolbarHeight) SAME(KeyboardIcon) SAME(LineColor) SAME(LineStyle) SAME(LineThickness) SAME(Automatic) \
    SAME(Checked) SAME(LeftText) SAME(ThreeState) SAME(ThirdState) SAME(RightToLeft) SAME(LayoutRTL) SAME(Cancel) \
    SAME(Default) SAME(OriginalSize) SAME(PictureName) SAME(Map3DColors) SAME(MaskColor) SAME(DisabledName) \
    SAME(HTextAlign) SAME(VTextAlign) SAME(Alignment) SAME(Border) SAME(BorderColor) SAME(FillPattern) \
    SAME(FocusRectangle) SAME(Invert) SAME(FillColor) SAME(BeginX) SAME(BeginY) SAME(EndX) SAME(EndY) \
    SAME(CornerWidth) SAME(CornerHeight) SAME(AutoHScroll) SAME(Password) SAME(TextCase) SAME(Limit) \
    SAME(Accelerator) SAME(DisplayOnly) SAME(HideSelection) SAME(HScrollBar) SAME(VScrollBar) SAME(AutoVScroll) \
    SAME(TabStop) SAME(IgnoreDefaultButton) SAME(MaskDataType) SAME(Mask) SAME(AutoSkip) SAME(Spin) \
    SAME(DisplayData) SAME(Increment) SAME(MinMax) SAME(UseCodeTable) SAME(DropDownCalendar) SAME(StdHeight) \
    SAME(MinPosition) SAME(MaxPosition) SAME(Position) SAME(Sorted) SAME(MultiSelect) SAME(Item) \
    SAME(ExtendedSelect) SAME(DisableNoScroll) SAME(ItemPictureIndex) SAME(PictureWidth) SAME(PictureHeight) \
    SAME(PictureMaskColor) SAME(AllowEdit) SAME(ShowList) SAME(AutoArrange) SAME(ButtonHeader) SAME(DeleteItems) \
    SAME(EditLabels) SAME(FixedLocations) SAME(ShowHeader) SAME(LabelWrap) SAME(Scrolling) SAME(SortType) SAME(View) \
    SAME(LargePictureName) SAME(LargePictureWidth) SAME(LargePictureHeight) SAME(LargePictureMaskColor) \
    SAME(SmallPictureName) SAME(SmallPictureWidth) SAME(SmallPictureHeight) SAME(SmallPictureMaskColor) \
    SAME(StatePictureName) SAME(StatePictureWidth) SAME(StatePictureHeight) SAME(StatePictureMaskColor) \
    SAME(HasFocus) SAME(Selected) SAME(Bold) SAME(CutHighlighted) SAME(DropHighlighted) SAME(Expanded) \
    SAME(ExpandedOnce) SAME(Children) SAME(ItemHandle) SAME(Level) SAME(Label) SAME(PictureIndex) \
    SAME(SelectedPictureIndex) SAME(StatePictureIndex) SAME(OverlayPictureIndex) SAME(Data) SAME(Control) \
    SAME(FixedWidth) SAME(Multiline) SAME(RaggedRight) SAME(FocusOnButtonDown) SAME(GlintTips) SAME(ShowText) \
    SAME(ShowPicture) SAME(BoldSelectedText) SAME(PerpendicularText) SAME(PictureOnRight) SAME(CreateOnDemand) \
    SAME(TabPosition) SAME(SelectedTab) SAME(Indent) SAME(HasButtons) SAME(HasLines) SAME(LinesAtRoot) \
    SAME(DisableDragDrop) SAME(TitleBar) SAME(Title) SAME(DataObject) SAME(ControlMenu) SAME(Center) SAME(MinBox) \
    SAME(MaxBox) SAME(Resizable) SAME(Icon) SAME(HSplitScroll) SAME(LiveScroll) SAME(Object) SAME(ObjectType) \
    SAME(ClassName) SAME(LibraryName) SAME(Style) SAME(UnitsPerLine) SAME(LinesPerPage) SAME(UnitsPerColumn) \
    SAME(ColumnsPerPage) SAME(TabTextColor) SAME(TabBackColor) SAME(GlintTipText) SAME(GraphType) SAME(Render3D) \
    SAME(ShadeColor) SAME(OverlapPercent) SAME(Spacing) SAME(TitleDispAttr) SAME(Elevation) SAME(Rotation) \
    SAME(Perspective) SAME(Depth) SAME(Series) SAME(Category) SAME(Values) SAME(Legend) SAME(LegendDispAttr) \
    SAME(SeriesSort) SAME(CategorySort) SAME(PieDispAttr) SAME(PlotNullData) SAME(BinaryKey) SAME(BinaryIndex) \
    SAME(Activation) SAME(DisplayType) SAME(ContentsAllowed) SAME(LinkUpdateOptions) SAME(SizeMode) \
    SAME(Init_Pointer) SAME(Init_HScrollBar) SAME(Init_VScrollBar) SAME(Init_BackColor) SAME(Init_DisplayOnly) \
    SAME(Init_Modified) SAME(Init_WordWrap) SAME(Init_PicturesAsFrame) SAME(Init_ReturnsVisible) \
    SAME(Init_SpacesVisible) SAME(Init_TabsVisible) SAME(Init_InputFieldBackColor) SAME(Init_InputFieldsVisible) \
    SAME(Init_InputFieldNamesVisible) SAME(Init_RulerBar) SAME(Init_TabBar) SAME(Init_ToolBar) \
    SAME(Init_HeaderFooter) SAME(Init_PopMenu) SAME(Init_UndoDepth) SAME(Init_LeftMargin) SAME(Init_TopMargin) \
    SAME(Init_RightMargin) SAME(Init_BottomMargin) SAME(Init_DocumentName) SAME(IMEMode) SAME(Shortcut) \
    SAME(ParentWindow) SAME(MicroHelp) SAME(ToolbarItemVisible) SAME(ToolbarItemName) SAME(ToolbarItemDownName) \
    SAME(ToolbarItemText) SAME(ToolbarItemBarIndex) SAME(ToolbarItemOrder) SAME(ToolbarItemSpace) \
    SAME(ToolbarItemDown) SAME(ShiftToRight) SAME(MergeOption) SAME(MenuItemType) SAME(ProxyName) SAME(URL) \
    SAME(SetStep) SAME(SmoothScroll) SAME(Vertical) SAME(TickMarks) SAME(TickFrequency) SAME(PageSize) \
    SAME(LineSize) SAME(Slider) SAME(SliderSize) NAMED(Color, L"color") NAMED(PenColor, L"pen.color") \
    NAMED(BackgroundColor, L"background.color") NAMED(InnerFontHeight, L"font.height") \
    NAMED(InnerFontWeight, L"font.weight") NAMED(InnerFontCharSet, L"font.charset") \
    NAMED(InnerFontPitch, L"font.pitch") NAMED(InnerFontFamily, L"font.family") NAMED(InnerFontFace, L"font.face") \
    NAMED(InnerFontItalic, L"font.italic") NAMED(InnerFontUnderline, L"font.underline") \
    NAMED(InnerFontStrikethrough, L"font.strikethrough") NAMED(DisabledLook, L"disabledlook") SAME(Gridlines) \
    SAME(Checkboxes) SAME(TrackSelect) SAME(HeaderDragDrop) SAME(FullRowSelect) SAME(OneClickActivate) \
    SAME(TwoClickActivate) SAME(UnderlineCold) SAME(UnderlineHot) SAME(ClientEdge) SAME(PaletteWindow) \
    SAME(ContextHelp) NAMED(BitmapName, L"bitmapname") SAME(Protect) SAME(HideSnaked) SAME(Name) \
    NAMED(HeightAutosize, L"height.autosize") NAMED(EditName, L"Edit.Name") SAME(EditStyle) \
    NAMED(Checkbox3states, L"Checkbox.3states") NAMED(CheckboxOff, L"Checkbox.off") \
    NAMED(CheckboxOn, L"Checkbox.on") NAMED(CheckboxOther, L"Checkbox.other") NAMED(CheckboxText, L"Checkbox.text") \
    NAMED(CheckboxLefttext, L"Checkbox.lefttext") NAMED(CheckboxScale, L"Checkbox.scale") \
    NAMED(Checkbox3D, L"Checkbox.3D") NAMED(EditCodeTable, L"Edit.CodeTable") \
    NAMED(EditValidateCode, L"Edit.ValidateCode") NAMED(DdrvAllowEdit, L"ddrv.AllowEdit") \
    NAMED(DdrvAutoHScroll, L"ddrv.AutoHScroll") NAMED(DdrvCase, L"ddrv.Case") NAMED(DdrvLimit, L"ddrv.Limit") \
    NAMED(DdrvName, L"ddrv.Name") NAMED(DdrvDataColumn, L"ddrv.DataColumn") \
    NAMED(DdrvDisplayColumn, L"ddrv.DisplayColumn") NAMED(EditmaskCodetable, L"Editmask.Codetable") \
    NAMED(EditmaskMask, L"Editmask.Mask") NAMED(EditmaskSpin, L"Editmask.Spin") \
    NAMED(EditmaskDDCalendar, L"Editmask.DDCalendar") NAMED(EditmaskDDCalAlignRight, L"Editmask.DDCal_AlignRight") \
    NAMED(EditmaskDDCalBackColor, L"Editmask.DDCal_BackColor") \
    NAMED(EditmaskDDCalTextColor, L"Editmask.DDCal_TextColor") \
    NAMED(EditmaskDDCalTitleBackColor, L"Editmask.DDCal_TitleBackColor") \
    NAMED(EditmaskDDCalTitleTextColor, L"Editmask.DDCal_TitleTextColor") \
    NAMED(EditmaskDDCalTrailingTextColor, L"Editmask.DDCal_TrailingTextColor") \
    NAMED(EditmaskSpinIncr, L"Editmask.SpinIncr") NAMED(EditmaskSpinRange, L"Editmask.SpinRange") \
    NAMED(EditmaskReadOnly, L"Editmask.ReadOnly") NAMED(DateMaskChoices, rvrules::kDateMasks) \
    NAMED(DateTimeMaskChoices, rvrules::kDateTimeMasks) NAMED(OtherMaskChoices, rvrules::kOtherMasks) \
    NAMED(NumberMaskChoices, rvrules::kNumberMasks) NAMED(StringMaskChoices, rvrules::kTextMasks) \
    NAMED(TimeMaskChoices, rvrules::kTimeMasks) \
    NAMED(ColumnFormat, L"Format") SAME(SampleFormat) SAME(Validation) SAME(ValidationMsg) SAME(Expression) SAME(X1) \
    SAME(X2) SAME(Y1) SAME(Y2) SAME(AnimationName) SAME(Autoplay) SAME(Transparent) SAME(TitleTextColor) \
    SAME(TrailingTextColor) SAME(MonthBackColor) SAME(TitleBackColor) SAME(FirstDayOfWeek) SAME(MaxSelectCount) \
    SAME(ScrollRate) SAME(TodaySection) SAME(TodayCircle) SAME(WeekNumbers) SAME(AutoSize) SAME(ShowUpDown) \
    SAME(CustomFormat) SAME(Value) SAME(ValueSet) SAME(DropDownRight) SAME(Format) SAME(FontWeight) SAME(MaxDate) \
    SAME(MinDate) SAME(CalendarTextColor) SAME(CalendarBackColor) SAME(CalendarTitleTextColor) \
    SAME(CalendarTrailingTextColor) SAME(CalendarTitleBackColor) SAME(CalendarFontName) SAME(CalendarTextSize) \
    SAME(CalendarFontCharSet) SAME(CalendarFontFamily) SAME(CalendarFontPitch) SAME(CalendarFontWeight) \
    SAME(CalendarItalic) SAME(CalendarUnderLine) SAME(FlatStyle) SAME(Factoid) SAME(IgnorePressure) \
    SAME(InkAntiAliased) SAME(InkColor) SAME(InkMode) SAME(InkHeight) SAME(InkTransparency) SAME(InkWidth) \
    SAME(InsertAsText) SAME(PenTip) SAME(RecognitionTimer) SAME(Status) SAME(UseMouseForInput) SAME(AutoErase) \
    SAME(CollectionMode) SAME(DynamicRendering) SAME(EditMode) SAME(EraserMode) SAME(EraserWidth) \
    SAME(HighContrastInk) SAME(InkFilename) SAME(InkEnabled) SAME(MarginX) SAME(MarginY) SAME(PictureFilename) \
    SAME(PictureSizeMode) SAME(MenuImage) SAME(MenuStyle) SAME(MenuTextColor) SAME(MenuBackColor) \
    SAME(MenuHighlightColor) SAME(MenuTitleText) SAME(BitmapBackColor) SAME(MenuTitles) SAME(BitmapGradient) \
    SAME(MenuBitmaps) SAME(MenuAnimation) SAME(TitleGradient) SAME(ToolbarStyle) SAME(ToolbarTextColor) \
    SAME(ToolbarBackColor) SAME(ToolbarHighlightColor) SAME(ToolbarAnimation) SAME(ToolbarGradient) \
    NAMED(InkFitToCurve, L"Ink.FitToCurve") NAMED(InkEditAutoHScroll, L"InkEdit.AutoHScroll") \
    NAMED(InkEditAutoVScroll, L"InkEdit.AutoVScroll") NAMED(InkEditCase, L"InkEdit.Case") \
    NAMED(InkEditEditBar, L"InkEdit.EditBar") NAMED(InkEditFactoid, L"InkEdit.Factoid") \
    NAMED(InkEditZoomFactor, L"InkEdit.ZoomFactor") SAME(GridRow) SAME(GridColumn) SAME(GridRows) SAME(GridColumns) \
    SAME(TabbedDocumentTabsAreaColor) SAME(TabbedDocumentTabsAreaGradientColor) \
    SAME(TabbedDocumentTabsAreaGradientVert) SAME(TabbedWindowTabsAreaColor) SAME(TabbedWindowTabsAreaGradientColor) \
    SAME(TabbedWindowTabsAreaGradientVert) SAME(TitleBarActiveColor) SAME(TitleBarActiveGradientColor) \
    SAME(TitleBarActiveGradientVert) SAME(TitleBarActiveTextColor) SAME(TitleBarInactiveColor) \
    SAME(TitleBarInactiveGradientColor) SAME(TitleBarInactiveGradientVert) SAME(TitleBarInactiveTextColor) \
    SAME(TabbedDocumentTabShape) SAME(TabbedDocumentTabCloseButton) SAME(TabbedDocumentTabIcon) \
    SAME(TabbedDocumentTabScroll) SAME(TabbedWindowTabShape) SAME(TabbedWindowTabCloseButton) \
    SAME(TabbedWindowTabIcon) SAME(TabbedWindowTabScroll) SAME(TabbedDocumentTabColorsUseTheme) \
    SAME(TabbedDocumentActiveTabBackColor) SAME(TabbedDocumentActiveTabGradientBackColor) \
    SAME(TabbedDocumentActiveTabTextColor) SAME(TabbedDocumentInactiveTabBackColor) \
    SAME(TabbedDocumentInactiveTabGradientBackColor) SAME(TabbedDocumentInactiveTabTextColor) \
    SAME(TabbedDocumentMouseoverTabBackColor) SAME(TabbedDocumentMouseoverTabGradientBackColor) \
    SAME(TabbedDocumentMouseoverTabTextColor) SAME(TabbedWindowTabColorsUseTheme) \
    SAME(TabbedWindowActiveTabBackColor) SAME(TabbedWindowActiveTabGradientBackColor) \
    SAME(TabbedWindowActiveTabTextColor) SAME(TabbedWindowInactiveTabBackColor) \
    SAME(TabbedWindowInactiveTabGradientBackColor) SAME(TabbedWindowInactiveTabTextColor) \
    SAME(TabbedWindowMouseoverTabBackColor) SAME(TabbedWindowMouseoverTabGradientBackColor) \
    SAME(TabbedWindowMouseoverTabTextColor)
// clang-format on
