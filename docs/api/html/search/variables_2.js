var searchData=
[
  ['datacount_0',['dataCount',['../structOrvane_1_1Motion_1_1ProfileData.html#a992e1c479b85bd3ddfacc4e0a0bf3438',1,'Orvane::Motion::ProfileData']]],
  ['digitaloutputport_1',['digitalOutputPort',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a2d29d64cea1656bceb309609899eb844',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]]
];
