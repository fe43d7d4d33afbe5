var searchData=
[
  ['zaxisid_0',['zAxisID',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#ae772ab5126928011c5ea774572daa0c9',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['zparamb_1',['zParamB',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#acc9e591ba66de1c9b677387ece8c2dae',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['zparamc_2',['zParamC',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a54bd7ad3d126e4153b8113cdec6d3288',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]],
  ['zparame_3',['zParamE',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html#a02313932b8843de49bc59176b155c666',1,'Orvane::Motion::AngleAdjustment::AngleAdjustParameter']]]
];
